// What the publisher configures about advertising: which network shows what, the interstitial
// rules, the account and the simulated network's timing. The defaults are the game's own; the
// publisher's settings file may change any of them in its "ads" group:
//
//   "ads": {
//     "gameId": "bantovelle-demo", "testMode": false,
//     "banner": "PRIMARY", "bannerDelay": 0.5,
//     "interstitials": [{"state": "Ingame_GameOver", "every": 3, "delay": 0.2,
//                        "networks": ["PRIMARY"]}],
//     "rewardedDelay": 0.2, "rewardedNetworks": ["PRIMARY"],
//     "network": {"bannerLoadSeconds": 1, "interstitialLoadSeconds": 1.5,
//                 "rewardedLoadSeconds": 2, "interstitialCloseAfter": 1.5, "rewardedSeconds": 5}
//   }
//
// Networks are "PRIMARY", "SECONDARY" (and "NONE" for the banner); states are the four
// "Ingame_..." names. Seconds are finite and not negative (a video lasts more than 0).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/services/ad_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/files/result.h"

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

/// Reads the "ads" group of the publisher's settings into `out` (what it leaves out keeps its
/// value); a refusal names the setting, as "ads.interstitials[0].every: ...".
platform::Result<void> ReadAdSettings(const nlohmann::ordered_json& group, AdSettings& out);

}  // namespace Zendrix
