// The ad service: banner, interstitials and rewarded videos.
//
// For now it answers whether a rewarded video is ready with a value that the start-up sets
// (the game's "--ads ready" makes it true), and listens to the game state while active, which
// is where interstitial counting will go.
#pragma once

#include "game/flow/ingame_state.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

class AdManager : public platform::Component {
 public:
  /// True when a rewarded video can be shown now (asking may pick the network that shows it).
  bool IsRewardedVideoAdReady() { return rewardedVideoReady_; }
  /// Sets the answer of IsRewardedVideoAdReady.
  void SetRewardedVideoReady(bool ready) { rewardedVideoReady_ = ready; }

  /// Handler of the game state controller's state changes.
  void GameManager_GameStateChanged(IngameState state);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  bool rewardedVideoReady_ = false;
  platform::Subscription gameStateSubscription_;
};

}  // namespace Zendrix
