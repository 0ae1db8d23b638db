// The tutorial and the tips: nothing in them is a button, so every press goes through to the
// field. Their panels sit low over the field, above the score; the hand works above them, its
// palm hanging clear of the panel.
#include "game/scenes/first_time_ui.h"

#include <string>

#include "game/scenes/object_templates.h"
#include "game/scenes/ui_parts.h"
#include "game/views/first_time_views.h"
#include "platform/render/shapes.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::Shape;
using platform::ShapeTexture;
using platform::UiRect;
using platform::Vec2;

constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kSoft{0.86f, 0.90f, 0.98f, 1.0f};
constexpr Rgba kPanel{0.11f, 0.13f, 0.21f, 0.94f};
constexpr Rgba kOutline{0.10f, 0.11f, 0.17f, 1.0f};
constexpr Rgba kHand{0.99f, 0.90f, 0.80f, 1.0f};
constexpr Rgba kTouch{1.0f, 1.0f, 1.0f, 0.85f};
// Low over the field, above the score: clear of the heads-up display and its banner.
constexpr float kPanelY = -470.0f;

// A rounded part of the hand over a slightly bigger dark one: reads on any background.
void HandPart(SceneObject& hand, const char* name, Vec2 at, Vec2 size) {
  Image(UiChild(hand, std::string(name) + "Edge", At(at, size + Vec2{10, 10})), kOutline,
        ShapeTexture(Shape::kRoundedSquare));
}

void HandFace(SceneObject& hand, const char* name, Vec2 at, Vec2 size) {
  Image(UiChild(hand, name, At(at, size)), kHand, ShapeTexture(Shape::kRoundedSquare));
}

}  // namespace

TutorialViewController& BuildTutorialView(SceneObject& playingView) {
  SceneObject& view = UiChild(playingView, "TutorialView", kStretch);
  auto& tutorial = view.AddComponent<TutorialViewController>();
  tutorial.viewName = "tutorial";
  SceneObject& content = UiChild(view, "Content", kStretch);
  tutorial.content = content.GetComponent<UiRect>();

  // Room for the line in two rows of the player's larger text.
  SceneObject& panel = UiChild(content, "Panel", At({0, kPanelY}, {700, 168}));
  Pill(panel, {700, 168}, kPanel);
  tutorial.lineText = &Text(UiChild(panel, "Line", At({0, 24}, {660, 100})),
                            std::string(kTutorialLine), 31.0f, kWhite, true);
  tutorial.goalText = &Text(UiChild(panel, "Goal", At({0, -52}, {600, 48})),
                            "Goal: fade 1 of the 2 shapes", 31.0f, kSoft);

  // The gesture: the dots, the ball, the ring of the press, and the hand over them. The hand's
  // rect is its fingertip: its parts hang below it.
  for (int i = 0; i < 4; ++i) {
    SceneObject& dot = UiChild(content, "Dot" + std::to_string(i), At({0, 0}, {16, 16}));
    Image(dot, kTouch, ShapeTexture(Shape::kCircle));
    tutorial.dots.push_back(dot.GetComponent<UiRect>());
  }
  SceneObject& ball = UiChild(content, "Ball", At(tutorial.pressAt, {58, 58}));
  Image(ball, BallColor(), ShapeTexture(Shape::kCircle));  // the ball the player will place
  tutorial.ball = ball.GetComponent<UiRect>();
  SceneObject& ring = UiChild(content, "Ring", At(tutorial.pressAt, {100, 100}));
  Image(ring, kTouch, ShapeTexture(Shape::kRing));
  tutorial.pressRing = ring.GetComponent<UiRect>();
  SceneObject& hand = UiChild(content, "Hand", At(tutorial.pressAt, {1, 1}));
  HandPart(hand, "Finger", {0, -58}, {44, 116});
  HandPart(hand, "Thumb", {-44, -128}, {40, 76});
  HandPart(hand, "Palm", {22, -158}, {108, 112});
  HandFace(hand, "Finger", {0, -58}, {44, 116});
  HandFace(hand, "Thumb", {-44, -128}, {40, 76});
  HandFace(hand, "Palm", {22, -158}, {108, 112});
  tutorial.hand = hand.GetComponent<UiRect>();

  view.SetActive(false);
  return tutorial;
}

TipViewController& BuildTipView(SceneObject& playingView) {
  SceneObject& view = UiChild(playingView, "TipView", kStretch);
  auto& tip = view.AddComponent<TipViewController>();
  tip.viewName = "tip";
  // Room for the line in two rows of the player's larger text.
  // The line keeps clear of the pill's round ends, on two rows where it is long.
  SceneObject& panel = UiChild(view, "Panel", At({0, kPanelY}, {680, 112}));
  Pill(panel, {680, 112}, kPanel);
  tip.content = panel.GetComponent<UiRect>();
  tip.tipText = &Text(UiChild(panel, "Line", At({0, 0}, {600, 100})),
                      "Grey blocks bounce the ball and never fade", 29.0f, kWhite, true);
  tip.tipText->SetWrap(true);
  view.SetActive(false);
  return tip;
}

}  // namespace Zendrix::scenes
