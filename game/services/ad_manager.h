// The ad service: a banner once at start, interstitials after configured numbers of game
// states, and rewarded videos that pay for a revive (during the revive offer) or a hint (at any
// other time).
//
// It never talks to an ad SDK itself but through one adapter per network, tried in the
// configured order: PrimaryAdController drives the SDK; SecondaryAdController never has an
// ad. A rewarded video's result only sets two flags; the service reacts to them in its next
// per-frame step.
#pragma once

#include <cstdint>
#include <vector>

#include "game/flow/ingame_state.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace Zendrix {

class PrimaryAdController;
class SecondaryAdController;

/// The network that shows the banner; the values are the ones the configuration stores (note
/// the order, unlike the other two).
enum class BannerAdType : int32_t { NONE = 0, SECONDARY = 1, PRIMARY = 2 };
/// A network that may show an interstitial.
enum class InterstitialAdType : int32_t { PRIMARY = 0, SECONDARY = 1 };
/// A network that may show a rewarded video.
enum class RewardedAdType : int32_t { PRIMARY = 0, SECONDARY = 1 };

/// One interstitial rule: every `GameStateCountForShowingAd`-th arrival of a state, show one.
struct InterstitialAdConfig {
  /// The state whose arrivals are counted.
  IngameState GameStateForShowingAd = IngameState::Ingame_GameOver;
  /// Every this-many arrivals an interstitial is due (1 or less: every arrival).
  int32_t GameStateCountForShowingAd = 3;
  /// Seconds between the decision and the show.
  float ShowAdDelay = 0.2f;
  /// Networks to try, in order.
  std::vector<InterstitialAdType> ListInterstitialAdType;
};

class AdManager : public platform::Component {
 public:
  // --- settings of the scene ---------------------------------------------------
  /// Network that shows the banner.
  BannerAdType bannerAdType = BannerAdType::NONE;
  /// Seconds before the banner routine starts looking for a banner.
  float showingBannerAdDelay = 0.5f;
  /// The interstitial rules.
  std::vector<InterstitialAdConfig> listShowInterstitialAdConfig;
  /// Seconds between the request and the show of a rewarded video.
  float showingRewardedVideoAdDelay = 0.2f;
  /// Networks asked for a rewarded video, in order.
  std::vector<RewardedAdType> listRewardedAdType;
  /// The adapters; the scene must set both.
  SecondaryAdController* secondaryAdController = nullptr;
  PrimaryAdController* primaryAdController = nullptr;

  // --- state -------------------------------------------------------------------
  /// One countdown per interstitial rule, same order; filled at start.
  std::vector<int32_t> listShowAdCount;
  /// The network found ready by the last readiness query.
  RewardedAdType readyAdType = RewardedAdType::PRIMARY;
  /// A rewarded-video result waits to be handled.
  bool isCalledback = false;
  /// That result is a finished video.
  bool isRewarded = false;

  /// True when a network of the list has a rewarded video ready; remembers which.
  bool IsRewardedVideoAdReady();
  /// Shows a rewarded video on the network of the last readiness query, after the delay.
  void ShowRewardedVideoAd();
  /// A rewarded video has closed; the reaction runs in the next per-frame step.
  void OnRewardedVideoClosed(bool isFinishedVideo);
  /// Counts the state for the interstitial rules and shows the ones that are due.
  void GameManager_GameStateChanged(IngameState state);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  PrimaryAdController& Primary() const;
  SecondaryAdController& Secondary() const;

  platform::Subscription gameStateSubscription_;
  platform::Ui::PressHold resultHold_;
};

}  // namespace Zendrix
