// The ad service as the game's root wires it: interstitial rules, the networks asked for a
// rewarded video, and the banner.
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/ingame_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/services/publisher_settings.h"
#include "game/services/services_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/resources/resources.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

using Zendrix::IngameState;
using Zendrix::RewardedAdType;

namespace {

// Each test gets a game root built with its own ad settings, and what the ad network reports is
// kept as text in the form "kind action". The subscription starts only after BuildRoot, so reports
// raised during the build are not in the list. One frame has run by the time a test body starts.
struct Root : testing_support::GameFixture {
  std::vector<std::string> reports;
  platform::Subscription sub;

  explicit Root(Zendrix::AdSettings settings) {
    scenes::SceneSettings scene;
    scene.ads = std::move(settings);
    BuildRoot(scene);
    sub = adNetwork->Reported.Subscribe([this](const platform::AdReport& r) {
      reports.push_back(std::string(platform::ToString(r.kind)) + " " +
                        platform::ToString(r.action));
    });
    h.Step();
  }
  // The handler holds this and writes to reports, so it is dropped before the members and the
  // fixture base are destroyed.
  ~Root() { sub.Reset(); }
  // Raises the state on the engine's event directly, so a test can announce a game over without
  // playing a level.
  void Raise(IngameState s) { IngameManager::GameStateChanged(h.engine).Raise(s); }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(reports.begin(), reports.end(), what));
  }
};

// Only the network mode differs from the defaults; the interstitial rules and the rewarded list
// stay as AdSettings sets them.
Zendrix::AdSettings Ready() {
  Zendrix::AdSettings s;
  s.network.mode = platform::AdNetworkMode::kReady;
  return s;
}

// Seven rounds cover two full cycles and one more: the count reaches 3, starts again and reaches 3
// at the sixth, and the seventh shows nothing.
TEST(AdManager, TheDefaultRuleShowsAnInterstitialAtEveryThirdGameOver) {
  Root r(Ready());
  std::vector<int> shownAfter;
  for (int gameOver = 1; gameOver <= 7; ++gameOver) {
    r.Raise(IngameState::Ingame_Playing);  // other states are not counted
    r.Raise(IngameState::Ingame_GameOver);
    // Just over the default ShowAdDelay of 0.2 seconds, so an ad that is due is already up at the
    // check below.
    r.h.StepSeconds(0.25f);  // the rule's delay
    if (r.adNetwork->IsShowingFullScreen()) {
      shownAfter.push_back(gameOver);
      r.h.StepSeconds(1.5f);
      // An ad left open could still be showing at the next check and be counted for the wrong game
      // over.
      ASSERT_TRUE(r.adNetwork->CloseFullScreen());
    }
    r.h.Step(2);
  }
  EXPECT_EQ(shownAfter, (std::vector<int>{3, 6}));
}

// The network is in ready mode in all three cases, so only the list decides. The last case shows
// that an entry without a video does not end the search: SECONDARY is passed over and PRIMARY
// becomes readyAdType.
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
    if (c.ready) {
      EXPECT_EQ(r.ads->readyAdType, RewardedAdType::PRIMARY) << c.name;
    }
  }
}

TEST(AdManager, TheBannerShowsOnceLoadedAndAnOffNetworkShowsNothing) {
  Root on(Zendrix::AdSettings{});
  on.h.StepSeconds(1.6f);  // the service's delay, then the banner's load
  EXPECT_TRUE(on.adNetwork->IsBannerShown());
  EXPECT_GT(on.adNetwork->TopInset(), 0.0f);

  Zendrix::AdSettings off;
  off.network.mode = platform::AdNetworkMode::kOff;
  Root none(off);
  // Far longer than the 1.6 seconds that brought up the banner above, so a merely late banner
  // would be caught too.
  none.h.StepSeconds(12.0f);
  EXPECT_FALSE(none.adNetwork->IsBannerShown());
  EXPECT_TRUE(none.reports.empty());
}

}  // namespace

namespace {

TEST(AdSettings, TheShippedFileHoldsTheDefaultsAndRefusalsNameTheSetting) {
  auto shipped = platform::LoadText(std::string(Zendrix::kPublisherSettingsResource));
  ASSERT_TRUE(shipped) << shipped.Error();
  auto read = Zendrix::ReadPublisherSettings(shipped.Value());
  ASSERT_TRUE(read) << read.Error();
  const Zendrix::AdSettings& ads = read.Value().ads;
  EXPECT_EQ(ads.bannerAdType, Zendrix::BannerAdType::PRIMARY);
  // Asserted rather than expected, because indexing an empty vector below would be undefined.
  ASSERT_EQ(ads.interstitialRules.size(), 1u);
  EXPECT_EQ(ads.interstitialRules[0].GameStateForShowingAd, IngameState::Ingame_GameOver);
  EXPECT_EQ(ads.interstitialRules[0].GameStateCountForShowingAd, 3);
  EXPECT_EQ(ads.rewardedNetworks, std::vector<RewardedAdType>{RewardedAdType::PRIMARY});
  EXPECT_EQ(ads.network.rewardedSeconds, 5.0f);

  // Settings that are given replace the defaults, and an empty list counts as given:
  // rewardedNetworks ends up empty instead of falling back to PRIMARY. Settings left out keep
  // their defaults, also inside a rule, whose delay stays 0.2.
  auto changed = Zendrix::ReadPublisherSettings(
      R"({"ads":{"banner":"NONE","rewardedNetworks":[],"network":{"rewardedSeconds":2.5},
          "interstitials":[{"state":"Ingame_Playing","every":1,"networks":["SECONDARY"]}]}})");
  ASSERT_TRUE(changed) << changed.Error();
  EXPECT_EQ(changed.Value().ads.bannerAdType, Zendrix::BannerAdType::NONE);
  EXPECT_TRUE(changed.Value().ads.rewardedNetworks.empty());
  EXPECT_EQ(changed.Value().ads.network.rewardedSeconds, 2.5f);
  EXPECT_EQ(changed.Value().ads.network.rewardedLoadSeconds, 2.0f) << "left out: the default";
  EXPECT_EQ(changed.Value().ads.interstitialRules.at(0).ShowAdDelay, 0.2f);

  // The odd values for "every" sit where a careless conversion would slip through.
  // 18446744073709551615 is the largest unsigned 64-bit number and would wrap to -1 as a signed
  // one; -9223372036854775808 cut to 32 bits would be 0. Both would then pass as "1 or less: every
  // time". 1e400 is beyond the range of a double, so parsing itself fails.
  struct Case {
    const char* text;
    // A fragment searched for anywhere in the message. It mostly starts with the path of the
    // setting, with the index for list entries.
    const char* error;
  } cases[] = {
      {R"({"ads":{"banner":"THIRD"}})", "ads.banner: expected \"NONE\", \"PRIMARY\" or"},
      {R"({"ads":{"rewardedNetworks":["NONE"]}})", "ads.rewardedNetworks[0]: expected \"PRIMARY\""},
      {R"({"ads":{"interstitials":[{"every":2.5}]}})",
       "ads.interstitials[0].every: expected a whole"},
      {R"({"ads":{"interstitials":[{"every":18446744073709551615}]}})",
       "ads.interstitials[0].every: expected a whole number (1 or less: every time), found "
       "18446744073709551615"},
      {R"({"ads":{"interstitials":[{"every":1000001}]}})", "ads.interstitials[0].every: expected"},
      {R"({"ads":{"interstitials":[{"every":-9223372036854775808}]}})",
       "ads.interstitials[0].every: expected"},
      {R"({"ads":{"bannerDelay":1e400}})", "number overflow parsing '1e400'"},
      {"{\"ads\":{\"banner\":tru\xff\x1b}}", "tru\\xff'"},
      {R"({"ads":{"interstitials":[{"state":"Over"}]}})",
       "ads.interstitials[0].state: expected one"},
      {R"({"ads":{"network":{"rewardedSeconds":0}}})",
       "ads.network.rewardedSeconds: expected more"},
      {R"({"ads":{"bannerDelay":-1}})", "ads.bannerDelay: expected 0 or more"},
      {R"({"ads":{"rewardedDelay":"soon"}})", "ads.rewardedDelay: expected seconds"},
      {R"({"ads":{"network":{"speed":1}}})", "ads.network.speed: there is no such setting"},
      {R"({"ads":{"gameId":""}})", "ads.gameId: expected the account's game id"},
      {R"({"ads":[]})", "ads: expected an object, found an array"},
  };
  for (const Case& c : cases) {
    auto r = Zendrix::ReadPublisherSettings(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.text << " gave: " << r.Error();
  }
}

}  // namespace

}  // namespace Zendrix
