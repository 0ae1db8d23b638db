// What the publisher configures about advertising: which network shows what, the interstitial
// rules, the account and the simulated network's timing. The defaults are the game's own.
#pragma once

#include <string>
#include <vector>

#include "game/services/ad_manager.h"
#include "platform/ads/simulated_ad_network.h"

namespace Zendrix {

struct AdSettings {
  BannerAdType bannerAdType = BannerAdType::PRIMARY;
  /// Seconds before the banner is looked for.
  float showingBannerAdDelay = 0.5f;
  /// By default an interstitial at every third game over, from the primary network.
  std::vector<InterstitialAdConfig> interstitialRules{
      InterstitialAdConfig{.GameStateForShowingAd = IngameState::Ingame_GameOver,
                           .GameStateCountForShowingAd = 3,
                           .ShowAdDelay = 0.2f,
                           .ListInterstitialAdType = {InterstitialAdType::PRIMARY}}};
  /// Seconds between asking for a rewarded video and its show.
  float showingRewardedVideoAdDelay = 0.2f;
  /// Networks asked for a rewarded video, in order; empty means no revive offer and no hint.
  std::vector<RewardedAdType> rewardedNetworks{RewardedAdType::PRIMARY};
  /// The ad network account.
  std::string adGameID = "bantovelle-demo";
  bool enableTestMode = false;
  /// The simulated network: mode, placements and timing.
  platform::SimulatedAdSettings network{};
};

}  // namespace Zendrix
