// The adapter of the secondary ad network: it never has an ad. Its operations wait where the
// primary's would and do nothing else, so the configuration may name it freely.
#pragma once

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

class SecondaryAdController : public platform::Component {
 public:
  /// Starts CRLoadAndShowBanner(delay), which only waits.
  void LoadAndShowBanner(float delay) { StartRoutine(CRLoadAndShowBanner(delay)); }
  void HideBanner() {}
  bool IsInterstitialReady() const { return false; }
  void ShowInterstitial(float delay) { StartRoutine(CRShowInterstitial(delay)); }
  void RequestInterstitial() {}
  bool IsRewardedVideoReady() const { return false; }
  void ShowRewardedVideo(float delay) { StartRoutine(CRShowRewardedVideoAd(delay)); }
  void RequestRewardedVideo() {}

  platform::Routine CRLoadAndShowBanner(float delay) { co_await platform::WaitSeconds{delay}; }
  platform::Routine CRShowInterstitial(float delay) { co_await platform::WaitSeconds{delay}; }
  platform::Routine CRShowRewardedVideoAd(float delay) { co_await platform::WaitSeconds{delay}; }
};

}  // namespace Zendrix
