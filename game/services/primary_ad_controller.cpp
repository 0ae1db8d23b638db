/*
 * Drives the ad SDK for banners, interstitials and rewarded videos. OnFirstFrame starts the SDK
 * and registers this object as its listener; the Show methods start routines that wait out the
 * delay and then call the SDK. The outcome of a video comes back separately through OnAdFinish,
 * which passes a finished rewarded one to the ad service by way of the services hub.
 */
#include "game/services/primary_ad_controller.h"

#include <cassert>

#include "game/services/ad_manager.h"
#include "game/services/services_manager.h"
#include "platform/ui/ui.h"

namespace Zendrix {

platform::AdSdk& PrimaryAdController::Sdk() const {
  assert(sdk && "PrimaryAdController::sdk is not set: the scene must give it the ad SDK");
  return *sdk;
}

void PrimaryAdController::OnFirstFrame() {
  Sdk().Initialize(adGameID, enableTestMode);
  Sdk().AddListener(this);
  listening_ = true;
}

void PrimaryAdController::OnDestroyed() {
  // An object destroyed before its first frame never registered, so there is nothing to remove;
  // testing sdk directly, not through Sdk(), keeps an unset pointer from tripping the assert.
  if (listening_ && sdk) sdk->RemoveListener(this);
  listening_ = false;
}

void PrimaryAdController::ShowBanner(float delay) {
  StartRoutine(CRShowBanner(delay));
}

void PrimaryAdController::HideBanner(bool destroyBanner) {
  Sdk().HideBanner(destroyBanner);
}

bool PrimaryAdController::IsInterstitialReady() const {
  return Sdk().IsReady(interstitialAd);
}

void PrimaryAdController::ShowInterstitial(float delay) {
  StartRoutine(CRShowInterstitial(delay));
}

bool PrimaryAdController::IsRewardedVideoReady() const {
  return Sdk().IsReady(rewardedVideoAd);
}

void PrimaryAdController::ShowRewardedVideo(float delay) {
  StartRoutine(CRShowRewardedVideo(delay));
}

platform::Routine PrimaryAdController::CRShowBanner(float delay) {
  co_await platform::WaitSeconds{delay};
  float timer = 0.0f;
  while (!Sdk().IsBannerLoaded()) {
    co_await platform::NextFrame{};
    timer += DeltaTime();
    // The timer restarts with each request, so a banner that stays unloaded is asked for about
    // every five seconds; at 0.5 s a frame, that is each tenth frame.
    if (timer >= 5.0f) {
      timer = 0.0f;
      Sdk().LoadBanner(bannerAd);
    }
  }
  Sdk().SetBannerPosition(bannerPosition);
  Sdk().ShowBanner(bannerAd);
}

platform::Routine PrimaryAdController::CRShowInterstitial(float delay) {
  // An advert is about to cover the screen: a press meanwhile would act under it.
  const platform::Ui::PressHold hold = platform::Ui::Of(GetEngine()).HoldPresses();
  co_await platform::WaitSeconds{delay};
  // Readiness is asked after the wait, as it may have changed meanwhile; when nothing is ready the
  // routine just ends, and its hold on presses goes with it.
  if (Sdk().IsReady(interstitialAd)) Sdk().Show(interstitialAd, platform::AdShowOptions{});
}

platform::Routine PrimaryAdController::CRShowRewardedVideo(float delay) {
  const platform::Ui::PressHold hold = platform::Ui::Of(GetEngine()).HoldPresses();
  co_await platform::WaitSeconds{delay};
  Sdk().Show(rewardedVideoAd);
}

void PrimaryAdController::OnAdFinish(const std::string& placementId,
                                     platform::AdShowResult result) {
  if (placementId != rewardedVideoAd || result != platform::AdShowResult::kFinished) return;
  ServicesManager* hub = ServicesManager::Instance(GetEngine());
  assert(hub && "no ServicesManager: the ad adapter must sit under the services hub");
  if (hub) hub->GetAdManager().OnRewardedVideoClosed(true);
}

}  // namespace Zendrix
