// The adapter of the primary ad network: the only one that shows ads. It starts the ad SDK,
// listens to it, and turns a finished rewarded video into a report to the ad service.
#pragma once

#include <string>

#include "platform/ads/ad_sdk.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

class PrimaryAdController : public platform::Component, public platform::AdSdkListener {
 public:
  // --- settings of the scene ---------------------------------------------------
  /// Game id of the ad network account.
  std::string adGameID = "bantovelle-demo";
  /// Placement ids.
  std::string bannerAd = "banner";
  std::string interstitialAd = "video";
  std::string rewardedVideoAd = "rewardedVideo";
  /// Where the banner shows.
  platform::BannerPosition bannerPosition = platform::BannerPosition::kTopCenter;
  /// Start the SDK in test mode.
  bool enableTestMode = false;
  /// The ad SDK; the scene must set it.
  platform::AdSdk* sdk = nullptr;

  /// Starts CRShowBanner(delay) on this adapter.
  void ShowBanner(float delay);
  /// Hides the banner, dropping it if asked.
  void HideBanner(bool destroyBanner);
  /// True when the interstitial placement is ready.
  bool IsInterstitialReady() const;
  /// Starts CRShowInterstitial(delay) on this adapter.
  void ShowInterstitial(float delay);
  /// True when the rewarded-video placement is ready.
  bool IsRewardedVideoReady() const;
  /// Starts CRShowRewardedVideo(delay) on this adapter.
  void ShowRewardedVideo(float delay);

  platform::Routine CRShowBanner(float delay);
  platform::Routine CRShowInterstitial(float delay);
  platform::Routine CRShowRewardedVideo(float delay);

  // --- the SDK's listener ------------------------------------------------------
  void OnAdReady(const std::string& placementId) override {}
  void OnAdError(const std::string& message) override {}
  void OnAdStart(const std::string& placementId) override {}
  /// A finished rewarded video is reported to the ad service; nothing else is.
  void OnAdFinish(const std::string& placementId, platform::AdShowResult result) override;

 protected:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  platform::AdSdk& Sdk() const;
  bool listening_ = false;
};

}  // namespace Zendrix
