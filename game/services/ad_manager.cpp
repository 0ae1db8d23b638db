#include "game/services/ad_manager.h"

#include <cassert>

#include "game/flow/ingame_manager.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "platform/ui/ui.h"

namespace Zendrix {

PrimaryAdController& AdManager::Primary() const {
  assert(primaryAdController && "AdManager::primaryAdController is not set");
  return *primaryAdController;
}

SecondaryAdController& AdManager::Secondary() const {
  assert(secondaryAdController && "AdManager::secondaryAdController is not set");
  return *secondaryAdController;
}

void AdManager::OnActivated() {
  gameStateSubscription_ =
      IngameManager::GameStateChanged(GetEngine()).Subscribe([this](IngameState state) {
        GameManager_GameStateChanged(state);
      });
}

void AdManager::OnDeactivated() {
  gameStateSubscription_.Reset();
  resultHold_.Release();
}

void AdManager::OnFirstFrame() {
  // Countdowns start at the full count. States that arrive before this frame find an empty list
  // and count for nothing.
  for (const InterstitialAdConfig& rule : listShowInterstitialAdConfig)
    listShowAdCount.push_back(rule.GameStateCountForShowingAd);
  switch (bannerAdType) {
    case BannerAdType::PRIMARY:
      Primary().ShowBanner(showingBannerAdDelay);
      break;
    case BannerAdType::SECONDARY:
      Secondary().LoadAndShowBanner(showingBannerAdDelay);
      break;
    case BannerAdType::NONE:
      break;
  }
  // Sends one request per SECONDARY entry, so a network named in two rules is asked twice.
  for (const InterstitialAdConfig& rule : listShowInterstitialAdConfig)
    for (InterstitialAdType type : rule.ListInterstitialAdType)
      if (type == InterstitialAdType::SECONDARY) Secondary().RequestInterstitial();
  for (RewardedAdType type : listRewardedAdType)
    if (type == RewardedAdType::SECONDARY) Secondary().RequestRewardedVideo();
}

bool AdManager::IsRewardedVideoAdReady() {
  // The first ready network in list order wins. If none is ready, or the list is empty,
  // `readyAdType` keeps its earlier value.
  for (RewardedAdType type : listRewardedAdType) {
    const bool ready = type == RewardedAdType::PRIMARY ? Primary().IsRewardedVideoReady()
                                                       : Secondary().IsRewardedVideoReady();
    if (ready) {
      readyAdType = type;
      return true;
    }
  }
  return false;
}

void AdManager::ShowRewardedVideoAd() {
  if (readyAdType == RewardedAdType::PRIMARY) {
    Primary().ShowRewardedVideo(showingRewardedVideoAdDelay);
  } else {
    Secondary().ShowRewardedVideo(showingRewardedVideoAdDelay);
  }
}

void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
  isRewarded = isFinishedVideo;
  isCalledback = true;
  // Until the result is handled, the view under the closed video must not take a press: a
  // second revive or hint would start before the first has paid out.
  resultHold_ = platform::Ui::Of(GetEngine()).HoldPresses();
}

void AdManager::GameManager_GameStateChanged(IngameState state) {
  // A scene may have shortened the rules after the start: count only what has a countdown.
  for (size_t i = 0; i < listShowAdCount.size() && i < listShowInterstitialAdConfig.size(); ++i) {
    const InterstitialAdConfig& rule = listShowInterstitialAdConfig[i];
    if (rule.GameStateForShowingAd != state) continue;
    // With a count of 3 the countdown goes 2, 1, 0 and the third arrival is due. With a count of 0
    // it goes to -1, so every arrival is due.
    if (--listShowAdCount[i] > 0) continue;
    // Restarted before a network is tried: if none is ready, this turn is skipped and the next
    // comes after another full count.
    listShowAdCount[i] = rule.GameStateCountForShowingAd;
    for (InterstitialAdType type : rule.ListInterstitialAdType) {
      if (type != InterstitialAdType::PRIMARY) continue;  // the secondary network has none
      if (Primary().IsInterstitialReady()) {
        Primary().ShowInterstitial(rule.ShowAdDelay);
        // Leaves the network loop only; another rule for the same state may still show its own
        // advert.
        break;
      }
    }
  }
}

void AdManager::OnFrame() {
  if (!isCalledback) return;
  isCalledback = false;
  resultHold_.Release();
  IngameManager* game = IngameManager::Instance(GetEngine());
  if (!game) return;  // no attempt runs (a video closed on the home screen)
  const bool offer = game->IngameState() == IngameState::Ingame_Revive;
  if (isRewarded) {
    if (offer) {
      game->SetContinueGame();
    } else {
      game->ShowHint();
    }
  } else if (offer) {
    game->GameOver();
  }
}

}  // namespace Zendrix
