#include "game/services/ad_manager.h"

#include "game/flow/ingame_manager.h"

namespace Zendrix {

void AdManager::OnActivated() {
  gameStateSubscription_ =
      IngameManager::GameStateChanged(GetEngine()).Subscribe([this](IngameState state) {
        GameManager_GameStateChanged(state);
      });
}

void AdManager::OnDeactivated() {
  gameStateSubscription_.Reset();
}

void AdManager::GameManager_GameStateChanged(IngameState) {
  // Interstitials are counted here once the ad network is in.
}

}  // namespace Zendrix
