#include "game/scenes/ingame_views_ui.h"

#include <string>

#include "game/scenes/first_time_ui.h"
#include "game/scenes/level_select_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/views/end_game_view_controller.h"
#include "game/views/glyphs.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/level_end_views.h"
#include "game/views/pause_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/revive_view_controller.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/render/shapes.h"
#include "platform/ui/ui_button.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::SceneObject;
using platform::Shape;
using platform::ShapeTexture;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;

constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kDim{0.78f, 0.82f, 0.92f, 0.85f};
constexpr Rgba kInk{0.08f, 0.09f, 0.13f, 1.0f};
constexpr Rgba kGlass{0.19f, 0.21f, 0.30f, 1.0f};
constexpr Rgba kPanel{0.11f, 0.13f, 0.21f, 0.97f};
constexpr Rgba kAmber{1.0f, 0.77f, 0.24f, 1.0f};
// Deep enough that white labels read on them.
constexpr Rgba kGreen{0.12f, 0.52f, 0.28f, 1.0f};
constexpr Rgba kBlue{0.20f, 0.42f, 0.85f, 1.0f};
constexpr Rgba kSlate{0.36f, 0.40f, 0.52f, 1.0f};
constexpr Rgba kRose{0.93f, 0.36f, 0.45f, 1.0f};

// The top of the heads-up display reaches this far above the screen (or the banner), so that an
// element resting at y = -5 touches the edge and one at y = 100, no taller than 100, is hidden.
constexpr float kTopOverhang = 0.0f;

// Keeps its rect's top under the banner strip while one shows, at the screen's top otherwise.
class BelowTheBanner : public platform::Component {
 protected:
  // Looks the network up until it is found, then keeps the pointer; until then the inset is 0.
  // Down is negative y, so an inset of 100 gives y = -100. The rect is written only when its
  // height has to change, and writing it sets x to 0, so the object must be centred by its
  // anchors.
  void OnFrame() override {
    if (!network_) network_ = GetEngine().FindComponent<platform::SimulatedAdNetwork>();
    const float inset = network_ ? network_->TopInset() : 0.0f;
    auto* rect = Object().GetComponent<UiRect>();
    if (rect->AnchoredPosition().y != kTopOverhang - inset)
      rect->SetAnchoredPosition({0, kTopOverhang - inset});
  }

 private:
  platform::SimulatedAdNetwork* network_ = nullptr;
};

void GlyphImage(SceneObject& parent, Glyph glyph, Vec2 at, float side, Rgba color) {
  SceneObject& g = UiChild(parent, "Glyph", At(at, {side, side}));
  Image(g, color, GlyphTexture(glyph));
}

SceneObject& Label(SceneObject& parent, const char* name, Vec2 at, Vec2 size, std::string text,
                   float fontSize, Rgba color, bool bold = false) {
  SceneObject& o = UiChild(parent, name, At(at, size));
  Text(o, std::move(text), fontSize, color, bold);
  return o;
}

// A view of `Controller` over the whole of `parent`, named `viewName` in the event log.
template <class Controller>
Controller& AddView(SceneObject& parent, const char* name, const char* viewName) {
  // The controller sits on the view's root object, so builders hang widgets under Object() and
  // switch the whole view by calling SetActive on it. The name is assigned after construction, so
  // the controller's constructor can't read it.
  SceneObject& view = UiChild(parent, name, kStretch);
  auto& controller = view.AddComponent<Controller>();
  controller.viewName = viewName;
  return controller;
}

// A dark rounded panel that a view's message and buttons stand on.
SceneObject& Panel(SceneObject& view, const char* name, Vec2 at, Vec2 size) {
  SceneObject& panel = UiChild(view, name, At(at, size));
  Image(panel, kPanel, ShapeTexture(Shape::kRoundedSquare));
  return panel;
}

// A pill over the whole of `o` (whose rect is `size`) with a bold text on it, `textY` above its
// middle; returns the text's object.
SceneObject& LabelledPill(SceneObject& o, Vec2 size, Rgba color, std::string text, float fontSize,
                          Rgba textColor, float textY = 0.0f) {
  Pill(o, size, color);
  return Label(o, "Text", {0, textY}, size, std::move(text), fontSize, textColor, true);
}

// A wide button: a pill with a glyph at its left and a label; a click runs `onClick`.
template <class Handler>
SceneObject& WideButton(SceneObject& parent, const char* name, Vec2 at, Vec2 size, Rgba color,
                        Glyph glyph, std::string label, Handler onClick, float fontSize = 40.0f) {
  SceneObject& b = UiChild(parent, name, At(at, size));
  Pill(b, size, color);
  const float glyphSide = size.y * 0.46f;
  GlyphImage(b, glyph, {-size.x * 0.5f + size.y * 0.62f, 0}, glyphSide, kWhite);
  // The label's rect starts a little after the glyph's right edge (0.85 of the height from the
  // left end), so that even a text as wide as its rect keeps clear of the glyph.
  Label(b, "Label", {size.y * 0.335f, 0}, {size.x - size.y * 1.27f, size.y}, std::move(label),
        fontSize, kWhite, true);
  b.AddComponent<platform::UiButton>(onClick);
  return b;
}

// A round button with a glyph (`glyphShare` of its side across), and its name written under it
// unless `caption` is null; a click runs `onClick`.
template <class Handler>
SceneObject& RoundButton(SceneObject& parent, const char* name, UiRect::Settings rect, Rgba color,
                         Glyph glyph, const char* caption, Handler onClick,
                         Rgba glyphColor = kWhite, float glyphShare = 0.46f) {
  SceneObject& b = UiChild(parent, name, rect);
  Image(b, color, ShapeTexture(Shape::kCircle));
  const float side = rect.size.x;
  GlyphImage(b, glyph, {0, 0}, side * glyphShare, glyphColor);
  if (caption) Label(b, "Caption", {0, -side * 0.5f - 30}, {side + 60, 44}, caption, 30, kDim);
  b.AddComponent<platform::UiButton>(onClick);
  return b;
}

PlayingViewController& BuildPlayingView(SceneObject& parent, IngameViewController& ingame) {
  auto& playing = AddView<PlayingViewController>(parent, "PlayingView", "playing");
  SceneObject& view = playing.Object();
  playing.ingameView = &ingame;

  // The level number passes through the middle of the screen.
  SceneObject& number =
      UiChild(view, "LevelNumber", At({0, PlayingViewController::kLevelNumberHiddenY}, {600, 380}));
  Label(number, "Caption", {0, 130}, {600, 60}, "LEVEL", 40, kDim, true);
  SceneObject& digits = Label(number, "Number", {0, -20}, {600, 260}, "", 230, kWhite, true);
  playing.levelNumberTxtTrans = number.GetComponent<UiRect>();
  playing.levelNumberTxt = digits.GetComponent<platform::UiText>();

  // Everything at the top hangs just under the banner's strip (or the screen's top edge when
  // there is none), so that resting at y = -5 it is clear of the banner and moved to y = 100 it
  // is out of sight: behind the banner, or above the screen. On a window of another shape it
  // keeps to the corners of what is seen, clear of a phone's notch.
  SceneObject& top = UiChild(view, "Top",
                             {.anchorMin = {0, 1},
                              .anchorMax = {1, 1},
                              .anchoredPosition = {0, kTopOverhang},
                              .size = {0, 1280 + kTopOverhang},
                              .pivot = {0.5f, 1},
                              .toVisibleScreen = true});
  top.AddComponent<BelowTheBanner>();

  SceneObject& moves = UiChild(top, "MovesText",
                               {.anchorMin = {0.5f, 1},
                                .anchorMax = {0.5f, 1},
                                .anchoredPosition = {0, PlayingViewController::kTopHiddenY},
                                .size = {460, 76},
                                .pivot = {0.5f, 1}});
  SceneObject& movesText = LabelledPill(moves, {460, 76}, kGlass, "", 30, kWhite);
  playing.numberOfMovesTxtTrans = moves.GetComponent<UiRect>();
  playing.numberOfMovesTxt = movesText.GetComponent<platform::UiText>();

  // The goal, under the moves; its face turns green once the shot has met it. Made with its
  // longest text, so that the texts of a shot fit in what it holds.
  SceneObject& goal = UiChild(top, "GoalText",
                              {.anchorMin = {0.5f, 1},
                               .anchorMax = {0.5f, 1},
                               .anchoredPosition = {0, PlayingViewController::kTopHiddenY},
                               .size = {470, 62},
                               .pivot = {0.5f, 1}});
  Pill(goal, {470, 62}, kGlass);
  for (const char* part : {"Body", "Left", "Right"}) {
    for (auto* child : goal.GetTransform().Children()) {
      if (child->Object().Name() == part)
        playing.goalFaces.push_back(child->Object().GetComponent<platform::UiImage>());
    }
  }
  SceneObject& goalText =
      Label(goal, "Text", {0, 0}, {450, 62}, "Fade 0000000000 more to clear", 29, kWhite, true);
  playing.goalTxtTrans = goal.GetComponent<UiRect>();
  playing.goalTxt = goalText.GetComponent<platform::UiText>();

  // The score, in the bottom left corner, clear of the buttons.
  SceneObject& score = UiChild(view, "ScoreText",
                               {.anchorMin = {0, 0},
                                .anchorMax = {0, 0},
                                .anchoredPosition = {28, PlayingViewController::kScoreHiddenY},
                                .size = {300, 44},
                                .pivot = {0, 0}});
  playing.scoreTxt = &Text(score, "Score: 0000000000", 30, kWhite, true);
  playing.scoreTxt->SetAlign(platform::TextAlign::kLeft);
  playing.scoreTxtTrans = score.GetComponent<UiRect>();

  SceneObject& pause =
      RoundButton(top, "pause",
                  {.anchorMin = {0, 1},
                   .anchorMax = {0, 1},
                   .anchoredPosition = {24, -kTopButtonGap},
                   .size = {kPauseButtonSide, kPauseButtonSide},
                   .pivot = {0, 1}},
                  kGlass, Glyph::kPause, nullptr, [&playing] { playing.PauseBtn(); });
  playing.backButton = pause.GetComponent<platform::UiButton>();

  SceneObject& hint = RoundButton(
      top, "hint",
      {.anchorMin = {1, 1},
       .anchorMax = {1, 1},
       .anchoredPosition = {-24, PlayingViewController::kTopHiddenY},
       .size = {kHintButtonSide, kHintButtonSide},
       .pivot = {1, 1}},
      kAmber, Glyph::kBulb, nullptr, [&playing] { playing.HintBtn(); }, kInk);
  // A small "ad" tag: the hint costs a video. It keeps inside the button's lower edge (its round
  // ends reach a little past its rect), so that moved out of sight none of it peeks out.
  SceneObject& tag = UiChild(hint, "AdTag", At({36, -24}, {66, 46}));
  LabelledPill(tag, {66, 46}, kWhite, "ad", 30, kInk, 1);
  playing.hintBtnTrans = hint.GetComponent<UiRect>();
  hint.SetActive(false);
  playing.tutorialView = &BuildTutorialView(view);
  playing.tipView = &BuildTipView(view);
  view.SetActive(false);  // the first state of an attempt shows it
  return playing;
}

ReviveViewController& BuildReviveView(SceneObject& parent) {
  auto& revive = AddView<ReviveViewController>(parent, "ReviveView", "revive");
  SceneObject& view = revive.Object();
  Image(view, {0.0f, 0.0f, 0.0f, 0.55f});

  SceneObject& panel = Panel(view, "ReviveSlider", {0, 160}, {620, 540});
  Label(panel, "Title", {0, 200}, {520, 70}, "Out of moves", 50, kWhite, true);
  SceneObject& count = Label(panel, "Count", {0, 10}, {400, 240}, "", 190, kWhite, true);
  revive.reviveCountTxt = count.GetComponent<platform::UiText>();
  SceneObject& track = UiChild(panel, "Bar", At({0, -150}, {440, 30}));
  Image(track, {1, 1, 1, 0.15f}, ShapeTexture(Shape::kBar));
  SceneObject& fill = UiChild(track, "Fill", kStretch);
  revive.reviveSliderImg = &fill.AddComponent<platform::UiImage>(
      platform::UiImage::Settings{.color = kAmber,
                                  .texture = ShapeTexture(Shape::kBar),
                                  .fillMethod = platform::UiImage::FillMethod::kHorizontal});
  // Two lines' room: larger text breaks it in two.
  Label(panel, "Note", {0, -208}, {560, 96}, "Watch a video to keep playing", 30, kDim);
  revive.reviveSliderViewTrans = panel.GetComponent<UiRect>();

  SceneObject& button = WideButton(
      view, "revive", {0, -230}, {420, 136}, kGreen, Glyph::kVideo, "Revive",
      [&revive] { revive.ReviveBtn(); }, 52);
  revive.reviveBtnTrans = button.GetComponent<UiRect>();

  // 84 across, its cross 34.
  SceneObject& close = RoundButton(
      view, "revive_close", At({292, 412}, {84, 84}), {0.30f, 0.33f, 0.45f, 1.0f}, Glyph::kClose,
      nullptr, [&revive] { revive.CloseReviveViewBtn(); }, kWhite, 34.0f / 84.0f);
  revive.closeReviveViewBtnTrans = close.GetComponent<UiRect>();
  revive.backButton = close.GetComponent<platform::UiButton>();

  for (UiRect* r :
       {revive.reviveSliderViewTrans, revive.reviveBtnTrans, revive.closeReviveViewBtnTrans})
    r->SetLocalScale(Vec3{0, 0, 0});
  view.SetActive(false);
  return revive;
}

EndGameViewController& BuildEndGameView(SceneObject& parent) {
  auto& end = AddView<EndGameViewController>(parent, "EndGameView", "endgame");
  SceneObject& view = end.Object();
  SceneObject& panel = UiChild(view, "BlackPanel", kStretch);
  end.blackPanelImg = &Image(panel, {0.0f, 0.0f, 0.0f, 0.0f});

  SceneObject& message = Panel(view, "OutOfMoves", {0, 190}, {640, 300});
  // Set so that it leaves the card a margin of its own (at 80 it filled it to a few pixels).
  Label(message, "Title", {0, 36}, {560, 120}, "Out of moves", 68, kWhite, true);
  Label(message, "Note", {0, -70}, {600, 96}, "Try the level again, or show a friend", 30, kDim);
  end.outOfMovesText = message.GetComponent<UiRect>();
  end.outOfMovesText->SetLocalScale(Vec3{0, 0, 0});

  auto bottom = [](float x) {
    return UiRect::Settings{.anchorMin = {0.5f, 0},
                            .anchorMax = {0.5f, 0},
                            .anchoredPosition = {x, EndGameViewController::kButtonHiddenY},
                            .size = {150, 150}};
  };
  SceneObject& share = RoundButton(view, "share", bottom(-220), kBlue, Glyph::kShare, "Share",
                                   [&end] { end.ShareBtn(); });
  SceneObject& replay = RoundButton(view, "replay", bottom(0), kGreen, Glyph::kReplay, "Replay",
                                    [&end] { end.ReplayBtn(); });
  SceneObject& home = RoundButton(view, "home", bottom(220), kSlate, Glyph::kHome, "Home",
                                  [&end] { end.HomeBtn(); });
  end.shareBtnTrans = share.GetComponent<UiRect>();
  end.replayBtnTrans = replay.GetComponent<UiRect>();
  end.homeBtnTrans = home.GetComponent<UiRect>();
  end.backButton = home.GetComponent<platform::UiButton>();
  view.SetActive(false);
  return end;
}

LevelFailedViewController& BuildLevelFailedView(SceneObject& parent) {
  auto& failed = AddView<LevelFailedViewController>(parent, "LevelFailedView", "level_failed");
  SceneObject& view = failed.Object();
  SceneObject& panel = Panel(view, "Panel", {0, 40}, {620, 560});
  Label(panel, "Title", {0, 200}, {580, 140}, "This level could\nnot be loaded", 44, kWhite, true);
  SceneObject& reason = Label(panel, "Reason", {0, 10}, {580, 240}, "", 30, kRose);
  failed.reasonTxt = reason.GetComponent<platform::UiText>();
  SceneObject& home = WideButton(panel, "home", {0, -185}, {380, 110}, kSlate, Glyph::kHome, "Home",
                                 [&failed] { failed.HomeBtn(); });
  failed.backButton = home.GetComponent<platform::UiButton>();
  view.SetActive(false);
  return failed;
}

LevelsFinishedViewController& BuildLevelsFinishedView(SceneObject& parent) {
  auto& finished =
      AddView<LevelsFinishedViewController>(parent, "LevelsFinishedView", "levels_finished");
  SceneObject& view = finished.Object();
  SceneObject& panel = Panel(view, "Panel", {0, 40}, {620, 640});
  Label(panel, "Title", {0, 215}, {580, 130}, "You finished\nevery level", 58, kWhite, true);
  Label(panel, "Note", {0, 80}, {580, 96}, "Well played. More levels are coming.", 30, kDim);
  WideButton(
      panel, "play_again", {0, -60}, {580, 116}, kGreen, Glyph::kReplay, "Play again from level 1",
      [&finished] { finished.PlayAgainBtn(); }, 32);
  SceneObject& home = WideButton(panel, "home", {0, -210}, {380, 110}, kSlate, Glyph::kHome, "Home",
                                 [&finished] { finished.HomeBtn(); });
  finished.backButton = home.GetComponent<platform::UiButton>();
  view.SetActive(false);
  return finished;
}

PauseViewController& BuildPauseView(SceneObject& modalLayer) {
  auto& pause = AddView<PauseViewController>(modalLayer, "PauseView", "pause");
  SceneObject& view = pause.Object();
  Image(view, {0.0f, 0.0f, 0.0f, 0.66f});
  SceneObject& panel = Panel(view, "Panel", {0, 40}, {540, 640});
  Label(panel, "Title", {0, 220}, {500, 90}, "Paused", 66, kWhite, true);
  SceneObject& resume = WideButton(panel, "resume", {0, 70}, {420, 116}, kGreen, Glyph::kPlay,
                                   "Resume", [&pause] { pause.ResumeBtn(); });
  pause.backButton = resume.GetComponent<platform::UiButton>();
  WideButton(panel, "restart", {0, -70}, {420, 116}, kBlue, Glyph::kReplay, "Restart",
             [&pause] { pause.RestartBtn(); });
  WideButton(panel, "home", {0, -210}, {420, 116}, kSlate, Glyph::kHome, "Home",
             [&pause] { pause.HomeBtn(); });
  view.SetActive(false);
  return pause;
}

}  // namespace

IngameViewController& BuildIngameView(SceneObject& parent, SceneObject& modalLayer) {
  auto& ingame = AddView<IngameViewController>(parent, "IngameView", "ingame");
  SceneObject& view = ingame.Object();
  ingame.playingViewControl = &BuildPlayingView(view, ingame);
  // The order of these calls is the drawing order: the revive offer and its dimming backdrop cover
  // the playing view, and the end-game view covers both.
  ingame.reviveViewControl = &BuildReviveView(view);
  ingame.endGameViewControl = &BuildEndGameView(view);
  ingame.levelFailedViewControl = &BuildLevelFailedView(view);
  ingame.levelsFinishedViewControl = &BuildLevelsFinishedView(view);
  ingame.pauseViewControl = &BuildPauseView(modalLayer);
  // The sub-views keep their own inactive state, so activating this root alone shows nothing; a
  // sub-view has to be activated as well.
  view.SetActive(false);
  return ingame;
}

}  // namespace Zendrix::scenes
