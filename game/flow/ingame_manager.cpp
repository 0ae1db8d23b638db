#include "game/flow/ingame_manager.h"

#include "game/flow/game_trace.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdio>
#include <utility>

#include "game/flow/level_choice.h"
#include "game/flow/star_rating.h"
#include "game/objects/hint_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/player/player_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "game/services/services_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/first_time_views.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/view_manager.h"
#include "game/views/view_trace.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/prefs/preferences.h"

namespace Zendrix {

using Zendrix::IngameState;
using Zendrix::PreferenceKeys;

namespace {

// The parts below are required by the game scene: without one the scene is broken. Debug
// builds stop at the assert; release builds skip the call instead of crashing.

Zendrix::SoundManager* Sound(platform::Engine& engine) {
  // GetSoundManager gives a reference, so the result is null just when there is no hub. Callers
  // test it for that reason.
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(engine);
  assert(hub && "no ServicesManager: the long-lived root must be built before the game scene");
  return hub ? &hub->GetSoundManager() : nullptr;
}

PlayerController* Player(platform::Engine& engine) {
  PlayerController* player = PlayerController::Instance(engine);
  assert(player && "no PlayerController in the game scene");
  return player;
}

// The controller's class-wide events, one set per engine.
struct IngameEvents {
  platform::Event<IngameState> gameStateChanged;
  platform::Event<const LevelBuildOutcome&> levelBuildFinished;
};

}  // namespace

// Takes the engine rather than a controller, so a listener can subscribe without having a
// controller at hand. Both accessors reach the same IngameEvents service.
platform::Event<IngameState>& IngameManager::GameStateChanged(platform::Engine& engine) {
  return engine.Service<IngameEvents>().gameStateChanged;
}

platform::Event<const LevelBuildOutcome&>& IngameManager::LevelBuildFinished(
    platform::Engine& engine) {
  return engine.Service<IngameEvents>().levelBuildFinished;
}

void IngameManager::OnFirstFrame() {
  GetEngine().SetTargetFrameRate(60);
  // Reported first: showing the in-game view subscribes it to the state change below.
  ViewManager* views = ViewManager::Instance(GetEngine());
  assert(views && "no ViewManager: the long-lived root must be built before the game scene");
  if (views) views->OnLoadingSceneDone(GetEngine().ActiveSceneName());
  // Must be cleared before PlayingGame below, which would otherwise take the revival path and
  // build no level.
  isRevived = false;
  assert(hintControl && "IngameManager::hintControl is not set");
  if (hintControl) hintControl->Object().SetActive(false);
  platform::Preferences& prefs = platform::Preferences::Of(GetEngine());
  // Without a saved level, 1 is stored as the starting point. An existing value is left alone, and
  // the trace is raised only when the write succeeded.
  if (!prefs.HasKey(PreferenceKeys::SAVED_LEVEL_PPK)) {
    if (Zendrix::SaveSetting(GetEngine(), PreferenceKeys::SAVED_LEVEL_PPK, 1)) {
      GameTrace::SavedLevelWritten(GetEngine()).Raise(1);
    }
  }
  PlayingGame();
}

void IngameManager::SetIngameState(Zendrix::IngameState state) {
  // Setting the current state again raises nothing, so listeners hear of changes only. The field
  // is updated before the event, so a listener that reads it sees the new state.
  if (state == ingameState) return;
  ingameState = state;
  GameStateChanged(GetEngine()).Raise(state);
}

int IngameManager::RemainingPercentage() const {
  // Guards the division below. With no objects the result is 0, which passes a threshold of 0 or
  // more.
  if (totalReflectObjectFadedTemp == 0) return 0;
  // Single precision on purpose: the thresholds of the level files were tuned against it.
  const float share = static_cast<float>(totalReflectObjectFaded) /
                      static_cast<float>(totalReflectObjectFadedTemp) * 100.0f;
  // With 3 of 8 objects unfaded the share is 37.5 before rounding; with 1 of 3 it is about 33.3
  // and gives 33.
  return platform::RoundToInt(share);
}

int IngameManager::ReflectObjectsToFade() const {
  // The same share, rounded the same way, as the judgement of the shot: fading k more passes
  // when the share left after them is at or below the threshold.
  for (int k = 0; k < totalReflectObjectFaded; ++k) {
    const float share = static_cast<float>(totalReflectObjectFaded - k) /
                        static_cast<float>(totalReflectObjectFadedTemp) * 100.0f;
    if (platform::RoundToInt(share) <= percentToCpmpleteLevel) return k;
  }
  return std::max(totalReflectObjectFaded, 0);
}

bool IngameManager::PassedPercentage() const {
  // The threshold is the largest share that may remain, not the share to fade: at 20, a level of
  // 10 objects passes with 2 left and fails with 3.
  return RemainingPercentage() <= percentToCpmpleteLevel;
}

void IngameManager::PlayingGame() {
  SetIngameState(IngameState::Ingame_Playing);
  if (!isRevived) {
    StartRoutine(CRPlayBGMusic(0.5f));
    if (PlaysPastTheLastLevel()) {
      // Nothing to announce or wait for: the end of the levels shows at once.
      CreateLevel();
      return;
    }
    if (PlayingViewController* view = ViewManager::PlayingViewOf(GetEngine())) {
      view->StartRoutine(view->CRMovingLevelNumberTxt());
    }
    StartRoutine(CRWaitAndCreateLevel());
    return;
  }
  StartRoutine(CRResumeBGMusic(0.5f));
  ResetFadedReflectObjects();
  if (PlayerController* player = Player(GetEngine())) player->SetNumberOfMoves(numberOfMoves);
  if (PlayingViewController* view = ViewManager::PlayingViewOf(GetEngine()))
    view->ShowNumberOfMovesTxt();
  StartRoutine(CRWaitAndResetPlayer());
  totalReflectObjectFaded = static_cast<int32_t>(listReflectObjectControl.size());
  totalReflectObjectFadedTemp = totalReflectObjectFaded;
}

void IngameManager::SetContinueGame() {
  // Set first, because PlayingGame picks its path by it. It stays set afterwards, so
  // HandlePlayerDied ends the game at the next death.
  isRevived = true;
  PlayingGame();
}

// Enters the waiting state only; play goes on when SetContinueGame is called. The music is paused
// rather than stopped so that CRResumeBGMusic can pick it up.
void IngameManager::Revive() {
  SetIngameState(IngameState::Ingame_Revive);
  StartRoutine(CRPauseBGMusic(0.5f));
  reflectSoundIndex = 0;
  assert(hintControl && "IngameManager::hintControl is not set");
  if (hintControl) {
    // Read before the hint is disabled, since afterwards it no longer tells whether the hint was
    // visible. The trace reports a real change only.
    const bool wasShown = hintControl->Object().ActiveSelf();
    hintControl->DisableThisObject();
    if (wasShown) ViewTrace::HintVisibilityChanged(GetEngine()).Raise(false);
  }
}

void IngameManager::GameOver() {
  SetIngameState(IngameState::Ingame_GameOver);
  StartRoutine(CRStopBGMusic(0.0f));
}

void IngameManager::CompletedLevel() {
  SetIngameState(IngameState::Ingame_CompletedLevel);
  StartRoutine(CRStopBGMusic(0.0f));
  // The player's own reaction to this state plays the same clip: both start in this frame.
  if (Zendrix::SoundManager* sound = Sound(GetEngine())) sound->PlayOneSound(sound->completedLevel);
  RateCompletedLevel();
  platform::Preferences& prefs = platform::Preferences::Of(GetEngine());
  const int saved = prefs.GetInt(PreferenceKeys::SAVED_LEVEL_PPK, 0);
  if (testingLevel != 0) {
    LevelChoice::Of(GetEngine()).Completed(testingLevel, saved);
    // The first level ever completed may be another than level 1: the tutorial is done too.
    MarkTutorialDone(GetEngine());
    return;
  }
  // No upper bound, but a damaged store holding the largest int must not overflow.
  if (saved < INT_MAX) {
    // Told only once it is on the disk; a failed write is told as such and the game goes on.
    if (Zendrix::SaveSetting(GetEngine(), PreferenceKeys::SAVED_LEVEL_PPK, saved + 1)) {
      GameTrace::SavedLevelWritten(GetEngine()).Raise(saved + 1);
    }
  }
}

void IngameManager::RateCompletedLevel() {
  // Only a level that was built has a number to keep its stars under.
  if (!lastBuildOutcome_ || lastBuildOutcome_->kind != LevelBuildOutcome::Kind::kBuilt) return;
  const PlayerController* player = PlayerController::Instance(GetEngine());
  // Without a player, no moves count as left and all of them as used. Normally, 5 moves with 2
  // left give 3 used. After a revival the player's moves were refilled, so the used ones count
  // from there.
  const int movesLeft = player ? player->numberOfMoves : 0;
  earnedStars_ = StarsFor({.reflectObjects = totalReflectObjectFadedTemp,
                           .unfaded = totalReflectObjectFaded,
                           .movesUsed = numberOfMoves - movesLeft,
                           .movesLeft = movesLeft,
                           .revived = isRevived});
  const int level = lastBuildOutcome_->level;
  // RecordStars returns the best for this level, which may be higher than what this attempt
  // earned; the trace carries both.
  const int best = RecordStars(GetEngine(), level, earnedStars_);
  GameTrace::StarsEarned(GetEngine()).Raise({.level = level, .value = earnedStars_, .best = best});
}

void IngameManager::ShowHint() {
  assert(hintControl && "IngameManager::hintControl is not set");
  if (!hintControl) return;
  // Taken before activation, so calling this while the hint is already visible raises no second
  // trace.
  const bool wasShown = hintControl->Object().ActiveSelf();
  hintControl->Object().SetActive(true);
  hintControl->StartRoutine(hintControl->CRLoopFading());
  if (!wasShown) ViewTrace::HintVisibilityChanged(GetEngine()).Raise(true);
}

void IngameManager::CountReflectObjectFaded() {
  // Counted before the sound is looked up: judging the shot depends on this number even when
  // nothing can be played.
  --totalReflectObjectFaded;
  Zendrix::SoundManager* sound = Sound(GetEngine());
  if (!sound) return;
  const auto clips = static_cast<int32_t>(sound->reflects.size());
  assert(clips > 0 && "SoundManager::reflects is empty: the scene must give at least one clip");
  if (clips == 0) return;
  if (reflectSoundIndex >= clips) reflectSoundIndex = 0;  // the scene shortened the list
  sound->PlayOneSound(sound->reflects[static_cast<size_t>(reflectSoundIndex)]);
  // Clips play in turn and wrap round: with 3 clips the order is 0, 1, 2, 0. A missed shot or a
  // revival sets the index back, so the next shot starts from the first clip.
  if (++reflectSoundIndex == clips) reflectSoundIndex = 0;
}

void IngameManager::HandlePlayerMoveOut() {
  // Judged before anything is restored, because the reset below refills the count that the
  // percentage is taken from.
  if (PassedPercentage()) {
    CompletedLevel();
    return;
  }
  ResetFadedReflectObjects();
  StartRoutine(CRWaitAndResetPlayer());
  reflectSoundIndex = 0;
  // The full number, totalReflectObjectFadedTemp, needs no change here: the level is the same and
  // just its unfaded count starts over.
  totalReflectObjectFaded = static_cast<int32_t>(listReflectObjectControl.size());
}

void IngameManager::HandlePlayerDied() {
  // One revival per play: a player who was already revived goes straight to game over, whether an
  // ad is ready or not.
  if (isRevived) {
    GameOver();
    return;
  }
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(GetEngine());
  assert(hub && "no ServicesManager: the long-lived root must be built before the game scene");
  // Revival is offered only if a rewarded video can be shown now. With no hub in a release build
  // the game simply ends.
  if (hub && hub->GetAdManager().IsRewardedVideoAdReady()) {
    Revive();
  } else {
    GameOver();
  }
}

void IngameManager::ResetFadedReflectObjects() {
  for (ReflectObjectController* reflect : listReflectObjectControl) {
    // Objects that were not hit are left untouched, so only the faded ones are brought back.
    if (reflect->IsFaded) reflect->OnReset();
  }
}

bool IngameManager::PlaysPastTheLastLevel() const {
  using Builder = LevelBuildOutcome (*)(IngameManager&);
  const Builder* builder = levelBuilder.target<Builder>();
  if (testingLevel != 0 || !builder || *builder != &BuildLevel) return false;
  return IsPastTheLastLevel(GetEngine(), LevelToBuild());
}

int IngameManager::LevelToBuild() const {
  if (testingLevel != 0) return testingLevel;
  return platform::Preferences::Of(GetEngine()).GetInt(PreferenceKeys::SAVED_LEVEL_PPK, 0);
}

platform::Routine IngameManager::CRWaitAndCreateLevel() {
  co_await platform::WaitSeconds{1.0f};
  CreateLevel();
}

void IngameManager::CreateLevel() {
  LevelBuildOutcome outcome = levelBuilder ? levelBuilder(*this)
                                           : LevelBuildOutcome{LevelBuildOutcome::Kind::kFailed, 0,
                                                               "no level builder is set"};
  if (outcome.kind == LevelBuildOutcome::Kind::kFailed) {
    std::fprintf(stderr, "level %d: %s\n", outcome.level, outcome.reason.c_str());
  }
  lastBuildOutcome_ = std::move(outcome);
  LevelBuildFinished(GetEngine()).Raise(*lastBuildOutcome_);
}

platform::Routine IngameManager::CRWaitAndResetPlayer() {
  // Outlasts objectShowUpTime by a margin: a value of 0.5 gives a wait of 0.65 seconds. Both a
  // missed shot and a revival come through here.
  co_await platform::WaitSeconds{objectShowUpTime + 0.15f};
  // A revived player may place the ball at once; a shot begun within the wait is theirs, and
  // readying the ball now would stop it where it flies and lose the move.
  PlayerController* player = Player(GetEngine());
  if (player && !player->IsShotUnderWay()) player->OnReset();
}

platform::Routine IngameManager::CRPlayBGMusic(float delay) {
  co_await platform::WaitSeconds{delay};
  // The sound manager is looked up after the wait, as in the three routines below, so no pointer
  // is held while the routine sleeps.
  if (Zendrix::SoundManager* sound = Sound(GetEngine())) sound->PlayMusic(sound->background, 0.5f);
}

platform::Routine IngameManager::CRStopBGMusic(float delay) {
  co_await platform::WaitSeconds{delay};
  if (Zendrix::SoundManager* sound = Sound(GetEngine())) sound->StopMusic(0.5f);
}

platform::Routine IngameManager::CRPauseBGMusic(float delay) {
  co_await platform::WaitSeconds{delay};
  if (Zendrix::SoundManager* sound = Sound(GetEngine())) sound->PauseMusic();
}

platform::Routine IngameManager::CRResumeBGMusic(float delay) {
  co_await platform::WaitSeconds{delay};
  if (Zendrix::SoundManager* sound = Sound(GetEngine())) sound->ResumeMusic();
}

}  // namespace Zendrix
