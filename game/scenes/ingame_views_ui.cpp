#include "game/scenes/ingame_views_ui.h"

#include <string>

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

namespace scenes {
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
constexpr Rgba kGreen{0.27f, 0.76f, 0.45f, 1.0f};
constexpr Rgba kBlue{0.29f, 0.55f, 0.96f, 1.0f};
constexpr Rgba kSlate{0.36f, 0.40f, 0.52f, 1.0f};
constexpr Rgba kRose{0.93f, 0.36f, 0.45f, 1.0f};

// The top of the heads-up display reaches this far above the screen (or the banner), so that an
// element resting at y = -5 touches the edge and one at y = 100, no taller than 100, is hidden.
constexpr float kTopOverhang = 0.0f;

// Keeps its rect's top under the banner strip while one shows, at the screen's top otherwise.
class BelowTheBanner : public platform::Component {
 protected:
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

template <class Handler>
void Clicks(SceneObject& o, Handler handler) {
  o.AddComponent<platform::UiButton>(handler);
}

// A wide button: a pill with a glyph at its left and a label.
SceneObject& WideButton(SceneObject& parent, const char* name, Vec2 at, Vec2 size, Rgba color,
                        Glyph glyph, std::string label, float fontSize = 40.0f) {
  SceneObject& b = UiChild(parent, name, At(at, size));
  Pill(b, size, color);
  const float glyphSide = size.y * 0.46f;
  GlyphImage(b, glyph, {-size.x * 0.5f + size.y * 0.62f, 0}, glyphSide, kWhite);
  Label(b, "Label", {size.y * 0.3f, 0}, {size.x - size.y, size.y}, std::move(label), fontSize,
        kWhite, true);
  return b;
}

// A round button with a glyph, and its name written under it.
SceneObject& RoundButton(SceneObject& parent, const char* name, UiRect::Settings rect, Rgba color,
                         Glyph glyph, const char* caption, Rgba glyphColor = kWhite) {
  SceneObject& b = UiChild(parent, name, rect);
  Image(b, color, ShapeTexture(Shape::kCircle));
  const float side = rect.size.x;
  GlyphImage(b, glyph, {0, 0}, side * 0.46f, glyphColor);
  if (caption) Label(b, "Caption", {0, -side * 0.5f - 30}, {side + 60, 40}, caption, 28, kDim);
  return b;
}

PlayingViewController& BuildPlayingView(SceneObject& parent, IngameViewController& ingame) {
  SceneObject& view = UiChild(parent, "PlayingView", kStretch);
  auto& playing = view.AddComponent<PlayingViewController>();
  playing.viewName = "playing";
  playing.ingameView = &ingame;

  // The level number passes through the middle of the screen.
  SceneObject& number =
      UiChild(view, "LevelNumber", At({0, PlayingViewController::kLevelNumberHiddenY}, {600, 380}));
  Label(number, "Caption", {0, 130}, {600, 60}, "LEVEL", 40, kDim, true);
  SceneObject& digits = Label(number, "Number", {0, -20}, {600, 260}, "", 230, kWhite, true);
  playing.levelNumberTxtTrans = number.GetComponent<UiRect>();
  playing.levelNumberTxt = digits.GetComponent<platform::UiText>();

  // Everything at the top stays below the banner's strip.
  // Everything at the top hangs just under the banner's strip (or the screen's top edge when
  // there is none), so that resting at y = -5 it is clear of the banner and moved to y = 100 it
  // is out of sight: behind the banner, or above the screen.
  SceneObject& top = UiChild(view, "Top",
                             {.anchorMin = {0.5f, 1},
                              .anchorMax = {0.5f, 1},
                              .anchoredPosition = {0, kTopOverhang},
                              .size = {720, 1280 + kTopOverhang},
                              .pivot = {0.5f, 1}});
  top.AddComponent<BelowTheBanner>();

  SceneObject& moves = UiChild(top, "MovesText",
                               {.anchorMin = {0.5f, 1},
                                .anchorMax = {0.5f, 1},
                                .anchoredPosition = {0, PlayingViewController::kTopHiddenY},
                                .size = {420, 76},
                                .pivot = {0.5f, 1}});
  Pill(moves, {420, 76}, kGlass);
  SceneObject& movesText = Label(moves, "Text", {0, 0}, {420, 76}, "", 31, kWhite, true);
  playing.numberOfMovesTxtTrans = moves.GetComponent<UiRect>();
  playing.numberOfMovesTxt = movesText.GetComponent<platform::UiText>();

  SceneObject& pause = RoundButton(top, "pause",
                                   {.anchorMin = {0, 1},
                                    .anchorMax = {0, 1},
                                    .anchoredPosition = {24, -5},
                                    .size = {88, 88},
                                    .pivot = {0, 1}},
                                   kGlass, Glyph::kPause, nullptr);
  Clicks(pause, [&playing] { playing.PauseBtn(); });

  SceneObject& hint = RoundButton(top, "hint",
                                  {.anchorMin = {1, 1},
                                   .anchorMax = {1, 1},
                                   .anchoredPosition = {-24, PlayingViewController::kTopHiddenY},
                                   .size = {100, 100},
                                   .pivot = {1, 1}},
                                  kAmber, Glyph::kBulb, nullptr, kInk);
  // A small "ad" tag: the hint costs a video.
  SceneObject& tag = UiChild(hint, "AdTag", At({34, -36}, {46, 28}));
  Pill(tag, {46, 28}, kWhite);
  Label(tag, "Text", {0, 1}, {46, 28}, "ad", 19, kInk, true);
  Clicks(hint, [&playing] { playing.HintBtn(); });
  playing.hintBtnTrans = hint.GetComponent<UiRect>();
  hint.SetActive(false);
  view.SetActive(false);  // the first state of an attempt shows it
  return playing;
}

ReviveViewController& BuildReviveView(SceneObject& parent) {
  SceneObject& view = UiChild(parent, "ReviveView", kStretch);
  auto& revive = view.AddComponent<ReviveViewController>();
  revive.viewName = "revive";
  Image(view, {0.0f, 0.0f, 0.0f, 0.55f});

  SceneObject& panel = UiChild(view, "ReviveSlider", At({0, 160}, {560, 540}));
  Image(panel, kPanel, ShapeTexture(Shape::kRoundedSquare));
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
  Label(panel, "Note", {0, -208}, {520, 44}, "Watch a video to keep playing", 28, kDim);
  revive.reviveSliderViewTrans = panel.GetComponent<UiRect>();

  SceneObject& button =
      WideButton(view, "revive", {0, -230}, {420, 136}, kGreen, Glyph::kVideo, "Revive", 52);
  Clicks(button, [&revive] { revive.ReviveBtn(); });
  revive.reviveBtnTrans = button.GetComponent<UiRect>();

  SceneObject& close = UiChild(view, "revive_close", At({262, 412}, {84, 84}));
  Image(close, {0.30f, 0.33f, 0.45f, 1.0f}, ShapeTexture(Shape::kCircle));
  GlyphImage(close, Glyph::kClose, {0, 0}, 34, kWhite);
  Clicks(close, [&revive] { revive.CloseReviveViewBtn(); });
  revive.closeReviveViewBtnTrans = close.GetComponent<UiRect>();

  for (UiRect* r :
       {revive.reviveSliderViewTrans, revive.reviveBtnTrans, revive.closeReviveViewBtnTrans})
    r->SetLocalScale(Vec3{0, 0, 0});
  view.SetActive(false);
  return revive;
}

EndGameViewController& BuildEndGameView(SceneObject& parent) {
  SceneObject& view = UiChild(parent, "EndGameView", kStretch);
  auto& end = view.AddComponent<EndGameViewController>();
  end.viewName = "endgame";
  SceneObject& panel = UiChild(view, "BlackPanel", kStretch);
  end.blackPanelImg = &Image(panel, {0.0f, 0.0f, 0.0f, 0.0f});

  SceneObject& message = UiChild(view, "OutOfMoves", At({0, 190}, {640, 300}));
  Image(message, kPanel, ShapeTexture(Shape::kRoundedSquare));
  Label(message, "Title", {0, 36}, {600, 120}, "Out of moves", 80, kWhite, true);
  Label(message, "Note", {0, -70}, {600, 50}, "Try the level again, or show a friend", 30, kDim);
  end.outOfMovesText = message.GetComponent<UiRect>();
  end.outOfMovesText->SetLocalScale(Vec3{0, 0, 0});

  auto bottom = [](float x) {
    return UiRect::Settings{.anchorMin = {0.5f, 0},
                            .anchorMax = {0.5f, 0},
                            .anchoredPosition = {x, EndGameViewController::kButtonHiddenY},
                            .size = {150, 150}};
  };
  SceneObject& share = RoundButton(view, "share", bottom(-220), kBlue, Glyph::kShare, "Share");
  Clicks(share, [&end] { end.ShareBtn(); });
  SceneObject& replay = RoundButton(view, "replay", bottom(0), kGreen, Glyph::kReplay, "Replay");
  Clicks(replay, [&end] { end.ReplayBtn(); });
  SceneObject& home = RoundButton(view, "home", bottom(220), kSlate, Glyph::kHome, "Home");
  Clicks(home, [&end] { end.HomeBtn(); });
  end.shareBtnTrans = share.GetComponent<UiRect>();
  end.replayBtnTrans = replay.GetComponent<UiRect>();
  end.homeBtnTrans = home.GetComponent<UiRect>();
  BuildStarsRow(view);
  view.SetActive(false);
  return end;
}

LevelFailedViewController& BuildLevelFailedView(SceneObject& parent) {
  SceneObject& view = UiChild(parent, "LevelFailedView", kStretch);
  auto& failed = view.AddComponent<LevelFailedViewController>();
  failed.viewName = "level_failed";
  SceneObject& panel = UiChild(view, "Panel", At({0, 40}, {620, 560}));
  Image(panel, kPanel, ShapeTexture(Shape::kRoundedSquare));
  Label(panel, "Title", {0, 190}, {580, 110}, "This level could\nnot be loaded", 44, kWhite, true);
  SceneObject& reason = Label(panel, "Reason", {0, 30}, {560, 180}, "", 28, kRose);
  failed.reasonTxt = reason.GetComponent<platform::UiText>();
  SceneObject& home =
      WideButton(panel, "home", {0, -185}, {380, 110}, kSlate, Glyph::kHome, "Home");
  Clicks(home, [&failed] { failed.HomeBtn(); });
  view.SetActive(false);
  return failed;
}

LevelsFinishedViewController& BuildLevelsFinishedView(SceneObject& parent) {
  SceneObject& view = UiChild(parent, "LevelsFinishedView", kStretch);
  auto& finished = view.AddComponent<LevelsFinishedViewController>();
  finished.viewName = "levels_finished";
  SceneObject& panel = UiChild(view, "Panel", At({0, 40}, {620, 640}));
  Image(panel, kPanel, ShapeTexture(Shape::kRoundedSquare));
  Label(panel, "Title", {0, 215}, {580, 130}, "You finished\nevery level", 58, kWhite, true);
  Label(panel, "Note", {0, 90}, {580, 50}, "Well played. More levels are coming.", 28, kDim);
  SceneObject& again = WideButton(panel, "play_again", {0, -60}, {520, 116}, kGreen, Glyph::kReplay,
                                  "Play again from level 1", 32);
  Clicks(again, [&finished] { finished.PlayAgainBtn(); });
  SceneObject& home =
      WideButton(panel, "home", {0, -210}, {380, 110}, kSlate, Glyph::kHome, "Home");
  Clicks(home, [&finished] { finished.HomeBtn(); });
  view.SetActive(false);
  return finished;
}

PauseViewController& BuildPauseView(SceneObject& modalLayer) {
  SceneObject& view = UiChild(modalLayer, "PauseView", kStretch);
  auto& pause = view.AddComponent<PauseViewController>();
  pause.viewName = "pause";
  Image(view, {0.0f, 0.0f, 0.0f, 0.66f});
  SceneObject& panel = UiChild(view, "Panel", At({0, 40}, {540, 640}));
  Image(panel, kPanel, ShapeTexture(Shape::kRoundedSquare));
  Label(panel, "Title", {0, 220}, {500, 90}, "Paused", 66, kWhite, true);
  SceneObject& resume =
      WideButton(panel, "resume", {0, 70}, {420, 116}, kGreen, Glyph::kPlay, "Resume");
  Clicks(resume, [&pause] { pause.ResumeBtn(); });
  SceneObject& restart =
      WideButton(panel, "restart", {0, -70}, {420, 116}, kBlue, Glyph::kReplay, "Restart");
  Clicks(restart, [&pause] { pause.RestartBtn(); });
  SceneObject& home =
      WideButton(panel, "home", {0, -210}, {420, 116}, kSlate, Glyph::kHome, "Home");
  Clicks(home, [&pause] { pause.HomeBtn(); });
  view.SetActive(false);
  return pause;
}

}  // namespace

IngameViewController& BuildIngameView(SceneObject& parent, SceneObject& modalLayer) {
  SceneObject& view = UiChild(parent, "IngameView", kStretch);
  auto& ingame = view.AddComponent<IngameViewController>();
  ingame.viewName = "ingame";
  ingame.playingViewControl = &BuildPlayingView(view, ingame);
  ingame.reviveViewControl = &BuildReviveView(view);
  ingame.endGameViewControl = &BuildEndGameView(view);
  ingame.levelFailedViewControl = &BuildLevelFailedView(view);
  ingame.levelsFinishedViewControl = &BuildLevelsFinishedView(view);
  ingame.pauseViewControl = &BuildPauseView(modalLayer);
  view.SetActive(false);
  return ingame;
}

}  // namespace scenes
