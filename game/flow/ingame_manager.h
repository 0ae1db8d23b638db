// The game state controller: runs one level attempt in the game scene.
//
// It holds the attempt's state and announces every change through GameStateChanged (raised
// synchronously, once per change, never for the same state; it starts as game over so the
// first play is announced). It starts the level build one second into play, counts the
// reflect objects that fade during a shot, judges each shot when the ball has left the screen
// (completed level, another shot, revive offer or game over), advances the saved level and
// drives the background music. Every wait is a timed routine on the controller's own object,
// so all of them stop with the game scene.
//
// One per game scene: a newer controller replaces the older, whose object is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/flow/ingame_state.h"
#include "game/flow/level_construction.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

namespace Zendrix {

class HintController;
class ReflectObjectController;

class IngameManager : public platform::Component, public platform::SceneInstance<IngameManager> {
 public:
  /// Builds the level when play starts; the game's level construction unless the scene says
  /// otherwise.
  using LevelBuilder = std::function<LevelBuildOutcome(IngameManager&)>;

  /// Raised with the new state on every change of state, before the transition goes on; one
  /// event per engine.
  static platform::Event<Zendrix::IngameState>& GameStateChanged(platform::Engine& engine);
  /// Raised once the level build has run, with what became of it; one event per engine.
  static platform::Event<const LevelBuildOutcome&>& LevelBuildFinished(platform::Engine& engine);

  // --- settings of the scene ---------------------------------------------------
  /// "Enter a number of level to test. Set back to 0 to disable this feature." When not 0,
  /// this level is built instead of the saved one, and completing it leaves the saved level.
  int32_t testingLevel = 0;
  /// Seconds the revive offer lasts; positive.
  float reviveWaitTime = 5.0f;
  /// Seconds in which a level object grows into view; positive. Also the base of the delay
  /// before the ball is readied after a failed shot or a revive.
  float objectShowUpTime = 0.35f;
  /// The level's hint marker; the scene must set it.
  HintController* hintControl = nullptr;
  /// Called one second into the first play of the attempt.
  LevelBuilder levelBuilder = BuildLevel;

  // --- the level, as the build leaves it ---------------------------------------
  /// The level's reflect objects, in the order they were built.
  std::vector<ReflectObjectController*> listReflectObjectControl;
  /// Reflect objects not yet faded in the current shot.
  int32_t totalReflectObjectFaded = 0;
  /// Reflect objects of the level.
  int32_t totalReflectObjectFadedTemp = 0;
  /// The level is completed when the remaining share, in percent, is at or below this.
  int32_t percentToCpmpleteLevel = 0;
  /// The level's number of moves; given back whole on a revive.
  int32_t numberOfMoves = 0;

  // --- reading -----------------------------------------------------------------
  /// The current state of the attempt.
  Zendrix::IngameState IngameState() const { return ingameState; }
  /// Seconds the revive offer lasts.
  float ReviveWaitTime() const { return reviveWaitTime; }
  /// Seconds in which a level object grows into view.
  float ObjectShowUpTime() const { return objectShowUpTime; }
  /// A revive has been granted in this attempt.
  bool IsRevived() const { return isRevived; }
  /// Index of the reflect clip that the next fade plays.
  int32_t ReflectSoundIndex() const { return reflectSoundIndex; }
  /// Unfaded reflect objects in percent of the level's, single precision, rounded half to
  /// even; 0 for a level without reflect objects.
  int RemainingPercentage() const;
  /// Reflect objects that must still fade in this shot for the level to be completed: 0 once
  /// the remaining share is at or below the threshold.
  int ReflectObjectsToFade() const;
  /// Stars the completed level earned (1 to 3); 0 until the level is completed.
  int EarnedStars() const { return earnedStars_; }
  /// The number of the level this attempt plays, as its build said; 0 before the build.
  int PlayedLevel() const { return lastBuildOutcome_ ? lastBuildOutcome_->level : 0; }
  /// The number of the level this attempt builds: the testing level when one is set, else the
  /// saved level (0 when none is stored).
  int LevelToBuild() const;
  /// What became of the level build; empty until it has run.
  const std::optional<LevelBuildOutcome>& LastBuildOutcome() const { return lastBuildOutcome_; }

  // --- operations --------------------------------------------------------------
  /// Enters playing: a first play starts the music, the level number and the build (at once,
  /// and without the level number, when every level is completed: there is no level to
  /// announce); a play after a revive brings the objects back, gives back every move and
  /// readies the ball.
  void PlayingGame();
  /// Enters the revive offer: the music pauses and the hint marker is put away.
  void Revive();
  /// Enters game over: the music stops.
  void GameOver();
  /// Enters the completed level: the music stops, the completion sound plays, the attempt earns
  /// its stars and, unless a testing level is played, the saved level goes up by one.
  void CompletedLevel();
  /// A rewarded video paid out during the revive offer: play resumes, revived.
  void SetContinueGame();
  /// Shows the hint marker and starts its blink.
  void ShowHint();
  /// A reflect object has been hit: one fewer remains, and the next reflect clip plays.
  void CountReflectObjectFaded();
  /// True when the remaining share is at or below the threshold: the shot completes the level.
  bool PassedPercentage() const;
  /// The ball has left the screen and the shot is not lost: completes the level or readies the
  /// next shot.
  void HandlePlayerMoveOut();
  /// The last shot is lost: a revive offer if none was used and a rewarded video is ready,
  /// else game over.
  void HandlePlayerDied();

 protected:
  void OnCreated() override { ClaimInstance(this); }
  void OnDestroyed() override { ReleaseInstance(this); }
  void OnFirstFrame() override;

 private:
  void SetIngameState(Zendrix::IngameState state);
  void ResetFadedReflectObjects();
  void RateCompletedLevel();

  // Runs the level builder and tells what became of the build.
  void CreateLevel();
  // True when the game's own build is to play the saved level and every level is completed.
  bool PlaysPastTheLastLevel() const;
  platform::Routine CRWaitAndCreateLevel();
  platform::Routine CRWaitAndResetPlayer();
  platform::Routine CRPlayBGMusic(float delay);
  platform::Routine CRStopBGMusic(float delay);
  platform::Routine CRPauseBGMusic(float delay);
  platform::Routine CRResumeBGMusic(float delay);

  bool isRevived = false;
  Zendrix::IngameState ingameState = Zendrix::IngameState::Ingame_GameOver;
  int32_t reflectSoundIndex = 0;
  std::optional<LevelBuildOutcome> lastBuildOutcome_;
  int earnedStars_ = 0;
};

}  // namespace Zendrix
