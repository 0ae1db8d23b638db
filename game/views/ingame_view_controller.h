// The in-game view: the container of the playing, revive and end-game views, which follows the
// state of the level attempt. It listens to the state from its showing until it becomes
// inactive; the revive and end-game views come 0.3 s after their state (whatever the state is
// by then), the playing view at once.
//
// It also holds what the attempt's rules leave to the game: the pause view (on the modal
// layer), and the two messages that end an attempt before it starts (a level that cannot be
// built, every level completed).
#pragma once

#include <cassert>

#include "game/flow/ingame_state.h"
#include "game/flow/level_construction.h"
#include "game/views/playing_view_controller.h"
#include "game/views/view_controller.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace Zendrix {

class ReviveViewController;
class CompleteCardViewController;
class EndGameViewController;
class PauseViewController;
class LevelFailedViewController;
class LevelsFinishedViewController;

class IngameViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// The heads-up display during play.
  PlayingViewController* playingViewControl = nullptr;
  /// The offer to continue a lost attempt for a rewarded video.
  ReviveViewController* reviveViewControl = nullptr;
  /// Closes an attempt: the next level after a win, or share, replay and home.
  EndGameViewController* endGameViewControl = nullptr;
  /// The card of a completed level, over every view; shown at the completion. May be none.
  CompleteCardViewController* completeCardControl = nullptr;
  /// The pause view, on the modal layer.
  PauseViewController* pauseViewControl = nullptr;
  /// "This level could not be loaded".
  LevelFailedViewController* levelFailedViewControl = nullptr;
  /// "You finished every level".
  LevelsFinishedViewController* levelsFinishedViewControl = nullptr;

  /// The playing view (the scene must set it).
  PlayingViewController& PlayingViewControl() const {
    assert(playingViewControl && "IngameViewController::playingViewControl is not set");
    return *playingViewControl;
  }

  /// Starts listening to the state of the attempt and to its level build.
  void OnShow() override;
  /// Shows the sub-view of the new state (see the class comment).
  void GameManager_GameStateChanged(Zendrix::IngameState obj);
  /// After 0.3 s: the revive view, instead of the other two.
  platform::Routine CRShowReviveView();
  /// After 0.3 s: the end-game view, instead of the other two.
  platform::Routine CRShowEndGameView();
  /// The complete card, a frame after the completion.
  platform::Routine CRShowCompleteCard();

  /// Opens the pause view over whatever shows (the pause button, the back key).
  void OpenPauseView();
  /// Closes the pause view, as its resume button does.
  void ResumeFromPause();
  /// True while the pause view is open.
  bool IsPaused() const;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void LevelBuilt(const LevelBuildOutcome& outcome);
  void LeaveShownSubViews();

  platform::Subscription stateSubscription_;
  platform::Subscription buildSubscription_;
};

}  // namespace Zendrix
