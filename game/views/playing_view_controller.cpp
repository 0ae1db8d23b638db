/*
 * Runs the heads-up display by three routes. Moves, goal and score texts are written by their
 * Update methods; OnFrame calls those for goal and score when the game's value differs from the
 * one last shown. The hint button waits on a routine that polls for a ready video, and the
 * tutorial or tip follows the level-built event. OnDeactivated drops the subscription, returns the
 * elements to their hidden heights and forgets the shown values, so the next showing starts
 * afresh.
 */
#include "game/views/playing_view_controller.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "game/flow/ingame_manager.h"
#include "game/objects/score_script.h"
#include "game/views/first_time_views.h"
#include "game/services/ad_manager.h"
#include "game/services/preference_keys.h"
#include "game/services/services_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

using platform::Vec2;

namespace {

void SetY(platform::UiRect* rect, float y) {
  rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

}  // namespace

void PlayingViewController::OnShow() {
  // Must come before the watch starts: its loop runs while the button is inactive and would end at
  // once on a button left active.
  hintBtnTrans->Object().SetActive(false);
  // The level being built: a replayed or testing level shows its own number, not the saved one.
  const IngameManager* game = IngameManager::Instance(GetEngine());
  // With no game manager the saved level is shown, or 0 when none is stored.
  const int level =
      game ? game->LevelToBuild()
           : platform::Preferences::Of(GetEngine()).GetInt(PreferenceKeys::SAVED_LEVEL_PPK, 0);
  levelNumberTxt->SetText(std::to_string(level));
  StartRoutine(CRCheckingAndEnableHintBtn());
}

void PlayingViewController::ShowLevelNumberTxt() {
  StartRoutine(CRMovingLevelNumberTxt());
}

platform::Routine PlayingViewController::CRMovingLevelNumberTxt() {
  Vec2 at = levelNumberTxtTrans->AnchoredPosition();
  ViewManager::Of(GetEngine()).MoveRect(levelNumberTxtTrans, at, {at.x, kLevelNumberRestY}, 0.5f);
  // MoveRect is not awaited, so this covers the 0.5 s slide in and leaves the number at rest for
  // 0.25 s before it drops out.
  co_await platform::WaitSeconds{0.75f};
  at = levelNumberTxtTrans->AnchoredPosition();
  ViewManager::Of(GetEngine()).MoveRect(levelNumberTxtTrans, at, {at.x, kLevelNumberGoneY}, 0.5f);
}

void PlayingViewController::ShowNumberOfMovesTxt() {
  const Vec2 at = numberOfMovesTxtTrans->AnchoredPosition();
  ViewManager::Of(GetEngine()).MoveRect(numberOfMovesTxtTrans, at, {at.x, kTopRestY}, 0.5f);
  // The goal and the score come in with the moves, under them.
  for (auto [rect, y] : {std::pair{goalTxtTrans, kGoalRestY}, std::pair{scoreTxtTrans, kScoreRestY}}) {
    // The goal and score rects are optional; a scene without them still gets its moves text.
    if (!rect) continue;
    const Vec2 from = rect->AnchoredPosition();
    ViewManager::Of(GetEngine()).MoveRect(rect, from, {from.x, y}, 0.5f);
  }
}

void PlayingViewController::UpdateGoal(int toFade) {
  // Noted even when there is no text to write to, or OnFrame would find a difference and call
  // again at each frame.
  shownGoal_ = toFade;
  if (!goalTxt) return;
  if (toFade <= 0) {
    goalTxt->SetText("Goal met!");
    for (platform::UiImage* face : goalFaces) face->SetColor(goalMetColor);
    return;
  }
  // Formatted on the stack: a hit during the shot allocates nothing.
  constexpr std::string_view kFade = "Fade ", kMore = " more to clear";
  // The 12 characters between the two parts hold any 32-bit int, whose longest form, -2147483648,
  // takes 11.
  std::array<char, kFade.size() + 12 + kMore.size()> text{};
  char* end = std::copy(kFade.begin(), kFade.end(), text.begin());
  // The limit keeps room for kMore, so the copy after it stays inside the array. With 7 the text
  // is "Fade 7 more to clear", 5 + 1 + 14 = 20 characters.
  end = std::to_chars(end, text.data() + text.size() - kMore.size(), toFade).ptr;
  end = std::copy(kMore.begin(), kMore.end(), end);
  goalTxt->SetText(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
  for (platform::UiImage* face : goalFaces) face->SetColor(goalAheadColor);
}

void PlayingViewController::UpdateScore(int score) {
  shownScore_ = score;
  if (!scoreTxt) return;
  constexpr std::string_view kLabel = "Score: ";
  std::array<char, kLabel.size() + 12> text{};
  char* end = std::copy(kLabel.begin(), kLabel.end(), text.begin());
  // The text has no closing zero, so its length is passed on through the string_view.
  end = std::to_chars(end, text.data() + text.size(), score).ptr;
  scoreTxt->SetText(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
}

void PlayingViewController::OnFrame() {
  const IngameManager* game = IngameManager::Instance(GetEngine());
  const bool built = game && game->LastBuildOutcome() &&
                     game->LastBuildOutcome()->kind == LevelBuildOutcome::Kind::kBuilt;
  // Until a level is built the goal is -1, which the next line never writes: the text is not told
  // "Goal met!" for a level that does not stand yet.
  const int goal = built ? game->ReflectObjectsToFade() : -1;
  if (goal != shownGoal_ && goal >= 0) UpdateGoal(goal);
  const int score = ScoreScript::scoreValue(GetEngine());
  // shownScore_ starts at -1, so a score of 0 is written too.
  if (score != shownScore_) UpdateScore(score);
}

void PlayingViewController::UpdateNumberOfMoves(int moves) {
  // Written at every launch: formatted on the stack so the shot's first frame allocates nothing.
  constexpr std::string_view kLabel = "Number Of Moves: ";
  std::array<char, kLabel.size() + 12> text{};
  std::copy(kLabel.begin(), kLabel.end(), text.begin());
  // Digits go straight after the 17 characters of the label; 5 moves make a text of 18.
  char* end = std::to_chars(text.data() + kLabel.size(), text.data() + text.size(), moves).ptr;
  numberOfMovesTxt->SetText(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
}

platform::Routine PlayingViewController::CRCheckingAndEnableHintBtn() {
  co_await platform::WaitSeconds{2.0f};
  const Vec2 at = hintBtnTrans->AnchoredPosition();
  // The button is moved to its place while still inactive, so it does not depend on the video
  // being ready; activation alone then brings it into sight.
  ViewManager::Of(GetEngine()).MoveRect(hintBtnTrans, at, {at.x, kTopRestY}, 0.5f);
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(GetEngine());
  assert(hub && "no ServicesManager: the long-lived root must be built");
  // Asks again every 0.5 s until the button is active. Where asserts are compiled out and there is
  // no hub, the loop goes on without showing it.
  while (!hintBtnTrans->Object().ActiveInHierarchy()) {
    if (hub && hub->GetAdManager().IsRewardedVideoAdReady()) hintBtnTrans->Object().SetActive(true);
    co_await platform::WaitSeconds{0.5f};
  }
}

void PlayingViewController::HintBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  // Out of sight but still active, so the watch ends and the button stays away until the
  // next showing.
  SetY(hintBtnTrans, kTopHiddenY);
  if (Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(GetEngine()))
    hub->GetAdManager().ShowRewardedVideoAd();
}

void PlayingViewController::PauseBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  if (ingameView) ingameView->OpenPauseView();
}

void PlayingViewController::OnActivated() {
  ViewController::OnActivated();
  // The callback holds `this`, so the subscription is kept in a member and lives from activation
  // to deactivation.
  levelBuilt_ = IngameManager::LevelBuildFinished(GetEngine())
                    .Subscribe([this](const LevelBuildOutcome& o) { OnLevelBuilt(o); });
}

void PlayingViewController::OnLevelBuilt(const LevelBuildOutcome& outcome) {
  // A level that was not built gets neither lesson nor tip.
  if (outcome.kind != LevelBuildOutcome::Kind::kBuilt) return;
  platform::Engine& engine = GetEngine();
  if (tutorialView && IsTutorialDue(engine, outcome.level)) {
    const IngameManager* game = IngameManager::Instance(engine);
    tutorialView->Show(game ? game->ReflectObjectsToFade() : 0,
                       game ? game->totalReflectObjectFadedTemp : 0);
    // The tutorial goes first: when it is due, no tip is looked up for this build.
    return;
  }
  if (!tipView) return;
  if (const std::optional<TipKind> kind = NewTipKind(engine)) tipView->Show(*kind);
}

void PlayingViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  // A build that finishes while the view is hidden must not open a lesson over another view.
  levelBuilt_.Reset();
  SetY(levelNumberTxtTrans, kLevelNumberHiddenY);
  SetY(numberOfMovesTxtTrans, kTopHiddenY);
  SetY(hintBtnTrans, kTopHiddenY);
  if (goalTxtTrans) SetY(goalTxtTrans, kTopHiddenY);
  if (scoreTxtTrans) SetY(scoreTxtTrans, kScoreHiddenY);
  // -1 differs from any goal or score of 0 or more, so OnFrame writes both again at the next
  // showing, even if the numbers are the same.
  shownGoal_ = -1;
  shownScore_ = -1;
}

}  // namespace Zendrix
