#include "game/views/ingame_view_controller.h"

#include "game/views/complete_card_view_controller.h"

#include <initializer_list>

#include "game/flow/ingame_manager.h"
#include "game/views/end_game_view_controller.h"
#include "game/views/level_end_views.h"
#include "game/views/pause_view_controller.h"
#include "game/views/revive_view_controller.h"

namespace Zendrix {

using Zendrix::IngameState;

void IngameViewController::OnShow() {
  stateSubscription_ =
      IngameManager::GameStateChanged(GetEngine()).Subscribe([this](IngameState state) {
        GameManager_GameStateChanged(state);
      });
  buildSubscription_ =
      IngameManager::LevelBuildFinished(GetEngine()).Subscribe([this](const LevelBuildOutcome& o) {
        LevelBuilt(o);
      });
}

void IngameViewController::OnActivated() {
  ViewController::OnActivated();
  // Sub-views of an earlier attempt stay switched off (they put themselves away when this view
  // went): the first state of the new attempt shows the one it needs. They are not active yet
  // at this point, so nothing is announced.
  for (ViewController* sub : std::initializer_list<ViewController*>{
           playingViewControl, reviveViewControl, endGameViewControl, levelFailedViewControl,
           levelsFinishedViewControl}) {
    if (sub) sub->Object().SetActive(false);
  }
}

void IngameViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  stateSubscription_.Reset();
  buildSubscription_.Reset();
  // The pause view lives on the modal layer, outside this view: it closes with it.
  if (pauseViewControl) pauseViewControl->Close();
}

void IngameViewController::GameManager_GameStateChanged(IngameState obj) {
  switch (obj) {
    case IngameState::Ingame_Playing:
      PlayingViewControl().Object().SetActive(true);
      PlayingViewControl().OnShow();
      if (reviveViewControl) reviveViewControl->Object().SetActive(false);
      if (endGameViewControl) endGameViewControl->Object().SetActive(false);
      return;
    case IngameState::Ingame_Revive:
      LeaveShownSubViews();
      StartRoutine(CRShowReviveView());
      return;
    case IngameState::Ingame_CompletedLevel:
      LeaveShownSubViews();
      StartRoutine(CRShowCompleteCard());
      StartRoutine(CRShowEndGameView());
      return;
    case IngameState::Ingame_GameOver:
      LeaveShownSubViews();
      StartRoutine(CRShowEndGameView());
      return;
  }
}

void IngameViewController::LeaveShownSubViews() {
  // Replaced 0.3 s from now: their buttons no longer act (a pause, a hint, a revive would
  // start under the next view).
  for (ViewController* sub :
       std::initializer_list<ViewController*>{playingViewControl, reviveViewControl}) {
    if (sub && sub->Object().ActiveInHierarchy()) sub->BeginExit();
  }
}

platform::Routine IngameViewController::CRShowReviveView() {
  co_await platform::WaitSeconds{0.3f};
  reviveViewControl->Object().SetActive(true);
  reviveViewControl->OnShow();
  PlayingViewControl().Object().SetActive(false);
  endGameViewControl->Object().SetActive(false);
}

platform::Routine IngameViewController::CRShowCompleteCard() {
  // The state is told before the attempt is rated: the stars are known by the next frame.
  co_await platform::NextFrame{};
  if (completeCardControl) completeCardControl->Show();
}

platform::Routine IngameViewController::CRShowEndGameView() {
  co_await platform::WaitSeconds{0.3f};
  endGameViewControl->Object().SetActive(true);
  endGameViewControl->OnShow();
  reviveViewControl->Object().SetActive(false);
  PlayingViewControl().Object().SetActive(false);
}

void IngameViewController::LevelBuilt(const LevelBuildOutcome& outcome) {
  if (outcome.kind == LevelBuildOutcome::Kind::kBuilt) return;
  // The attempt cannot start: its message takes the place of the playing view.
  PlayingViewControl().Object().SetActive(false);
  if (outcome.kind == LevelBuildOutcome::Kind::kFailed) {
    if (!levelFailedViewControl) return;
    levelFailedViewControl->Object().SetActive(true);
    levelFailedViewControl->Show(outcome.level, outcome.reason);
  } else {
    if (!levelsFinishedViewControl) return;
    levelsFinishedViewControl->Object().SetActive(true);
    levelsFinishedViewControl->OnShow();
  }
}

void IngameViewController::OpenPauseView() {
  if (pauseViewControl && !IsPaused()) pauseViewControl->Open();
}

void IngameViewController::ResumeFromPause() {
  if (pauseViewControl) pauseViewControl->Close();
}

bool IngameViewController::IsPaused() const {
  return pauseViewControl && pauseViewControl->IsOpen();
}

}  // namespace Zendrix
