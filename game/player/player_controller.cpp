#include "game/player/player_controller.h"

#include <cassert>

#include "game/flow/ingame_manager.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/view_manager.h"

using Zendrix::IngameState;
using Zendrix::PlayerState;

namespace {

Zendrix::ServicesManager* Services() {
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance();
  assert(hub && "no ServicesManager: the long-lived root must be built before the game scene");
  return hub;
}

}  // namespace

void PlayerController::OnActivated() {
  gameStateSubscription_ = IngameManager::GameStateChanged.Subscribe(
      [this](IngameState state) { GameManager_GameStateChanged(state); });
}

void PlayerController::OnDeactivated() {
  gameStateSubscription_.Reset();
}

void PlayerController::OnFirstFrame() {
  SetPlayerState(PlayerState::Player_Prepare);
  isOutOfTheScreen = true;
}

void PlayerController::SetNumberOfMoves(int moves) {
  numberOfMoves = moves;
  ViewManager* views = ViewManager::Instance();
  assert(views && "no ViewManager: the long-lived root must be built before the game scene");
  if (views) views->GetIngameViewController().PlayingViewControl().UpdateNumberOfMoves(moves);
}

void PlayerController::OnReset() {
  isOutOfTheScreen = false;
  isMovable = false;
  isMoving = false;
}

void PlayerController::GameManager_GameStateChanged(IngameState state) {
  switch (state) {
    case IngameState::Ingame_Playing:
      PlayerLiving();
      break;
    case IngameState::Ingame_CompletedLevel:
      PlayerCompletedLevel();
      break;
    default:
      break;
  }
}

void PlayerController::PlayerLiving() {
  SetPlayerState(PlayerState::Player_Living);
  const IngameManager* game = IngameManager::Instance();
  if (game && game->IsRevived()) OnReset();
}

void PlayerController::PlayerCompletedLevel() {
  SetPlayerState(PlayerState::Player_CompletedLevel);
  if (auto* hub = Services())
    hub->GetSoundManager().PlayOneSound(hub->GetSoundManager().completedLevel);
  TakeScreenshot();
}

void PlayerController::PlayerDied() {
  SetPlayerState(PlayerState::Player_Died);
  if (auto* hub = Services())
    hub->GetSoundManager().PlayOneSound(hub->GetSoundManager().levelFailed);
  TakeScreenshot();
}

void PlayerController::SetPlayerState(Zendrix::PlayerState state) {
  if (state == playerState) return;
  playerState = state;
  PlayerStateChanged.Raise(state);
}

void PlayerController::TakeScreenshot() {
  if (auto* hub = Services()) {
    Zendrix::ShareManager& share = hub->GetShareManager();
    share.StartRoutine(share.CRTakeScreenshot());
  }
}
