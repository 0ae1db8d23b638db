// The ad service as the game's root wires it: interstitial rules, the networks asked for a
// rewarded video, and the banner.
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/ingame_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/services/services_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "tests/support/harness.h"

using Zendrix::IngameState;
using Zendrix::RewardedAdType;

namespace {

struct Root {
  testing_support::Harness h;
  Zendrix::AdManager* ads = nullptr;
  platform::SimulatedAdNetwork* network = nullptr;
  std::vector<std::string> reports;
  platform::Subscription sub;

  explicit Root(Zendrix::AdSettings settings) {
    scenes::SceneSettings scene;
    scene.ads = std::move(settings);
    scenes::BuildRoot(h.engine, scene);
    ads = &Zendrix::ServicesManager::Instance(h.engine)->GetAdManager();
    network = h.engine.FindComponent<platform::SimulatedAdNetwork>();
    sub = network->Reported.Subscribe([this](const platform::AdReport& r) {
      reports.push_back(std::string(platform::ToString(r.kind)) + " " +
                        platform::ToString(r.action));
    });
    h.Step();
  }
  ~Root() { sub.Reset(); }
  void Raise(IngameState s) { IngameManager::GameStateChanged(h.engine).Raise(s); }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(reports.begin(), reports.end(), what));
  }
};

Zendrix::AdSettings Ready() {
  Zendrix::AdSettings s;
  s.network.mode = platform::AdNetworkMode::kReady;
  return s;
}

TEST(AdManager, TheDefaultRuleShowsAnInterstitialAtEveryThirdGameOver) {
  Root r(Ready());
  std::vector<int> shownAfter;
  for (int gameOver = 1; gameOver <= 7; ++gameOver) {
    r.Raise(IngameState::Ingame_Playing);  // other states are not counted
    r.Raise(IngameState::Ingame_GameOver);
    r.h.StepSeconds(0.25f);  // the rule's delay
    if (r.network->IsShowingFullScreen()) {
      shownAfter.push_back(gameOver);
      r.h.StepSeconds(1.5f);
      ASSERT_TRUE(r.network->CloseFullScreen());
    }
    r.h.Step(2);
  }
  EXPECT_EQ(shownAfter, (std::vector<int>{3, 6}));
}

TEST(AdManager, ARewardedVideoIsReadyOnlyFromAListedNetworkThatHasOne) {
  struct Case {
    const char* name;
    std::vector<RewardedAdType> networks;
    bool ready;
  } cases[] = {
      {"empty list", {}, false},
      {"secondary only", {RewardedAdType::SECONDARY}, false},
      {"secondary, then primary", {RewardedAdType::SECONDARY, RewardedAdType::PRIMARY}, true},
  };
  for (const Case& c : cases) {
    Zendrix::AdSettings s = Ready();
    s.rewardedNetworks = c.networks;
    Root r(s);
    r.h.Step();
    EXPECT_EQ(r.ads->IsRewardedVideoAdReady(), c.ready) << c.name;
    if (c.ready) EXPECT_EQ(r.ads->readyAdType, RewardedAdType::PRIMARY) << c.name;
  }
}

TEST(AdManager, TheBannerShowsOnceLoadedAndAnOffNetworkShowsNothing) {
  Root on(Zendrix::AdSettings{});
  on.h.StepSeconds(1.6f);  // the service's delay, then the banner's load
  EXPECT_TRUE(on.network->IsBannerShown());
  EXPECT_GT(on.network->TopInset(), 0.0f);

  Zendrix::AdSettings off;
  off.network.mode = platform::AdNetworkMode::kOff;
  Root none(off);
  none.h.StepSeconds(12.0f);
  EXPECT_FALSE(none.network->IsBannerShown());
  EXPECT_TRUE(none.reports.empty());
}

}  // namespace
