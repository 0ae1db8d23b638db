// The simulated ad network, headless: loads by mode, shows that freeze game time and take every
// press, results reported to the listener, and loading again after a show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/simulated_ad_network.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// Each callback becomes one string, so a test can compare the order and content of a whole run in
// a single check. The show result is written as its enum number: a show that ran to its end reads
// 2, one that could not start reads 0.
struct Listener : AdSdkListener {
  std::vector<std::string> log;
  void OnAdReady(const std::string& id) override { log.push_back("ready " + id); }
  void OnAdError(const std::string&) override { log.push_back("error"); }
  void OnAdStart(const std::string& id) override { log.push_back("start " + id); }
  void OnAdFinish(const std::string& id, AdShowResult r) override {
    log.push_back("finish " + id + " " + std::to_string(static_cast<int>(r)));
  }
};

struct Network : testing_support::Harness {
  UiSystem ui;
  SimulatedAdNetwork* ads = nullptr;
  Listener listener;
  std::vector<std::string> reports;
  Subscription sub;

  // The loads begun here report in a later step, so the listener and the subscription, though
  // added after Initialize, still see them all. The handler captures this, so a Network must stay
  // where it was built.
  explicit Network(AdNetworkMode mode) {
    ui.Attach(engine);
    SceneObject& o = engine.CreateObject("AdNetwork");
    ads = &o.AddComponent<SimulatedAdNetwork>(SimulatedAdSettings{.mode = mode});
    ads->Initialize("game", false);
    ads->AddListener(&listener);
    sub = ads->Reported.Subscribe([this](const AdReport& r) {
      reports.push_back(std::string(ToString(r.kind)) + " " + ToString(r.action));
    });
  }
  // The handler writes into reports, so the subscription ends here, before the members and the
  // engine in the base are destroyed.
  ~Network() { sub.Reset(); }
};

TEST(SimulatedAdNetwork, PlacementsLoadAsTheModeSays) {
  struct Case {
    AdNetworkMode mode;
    bool readyAfterAFrame;
    bool readyAfterThreeSeconds;
  } cases[] = {
      {AdNetworkMode::kOn, false, true},
      {AdNetworkMode::kReady, true, true},
      {AdNetworkMode::kOff, false, false},
      {AdNetworkMode::kNever, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Network n(c.mode);
    n.ads->LoadBanner("banner");
    // One frame tells kReady from kOn: the first has loaded by now, the second still needs game
    // time to pass.
    n.Step();
    EXPECT_EQ(n.ads->IsReady("rewardedVideo"), c.readyAfterAFrame);
    EXPECT_EQ(n.ads->IsBannerLoaded(), c.readyAfterAFrame);
    n.StepSeconds(3.0f);
    EXPECT_EQ(n.ads->IsReady("rewardedVideo"), c.readyAfterThreeSeconds);
    EXPECT_EQ(n.ads->IsReady("video"), c.readyAfterThreeSeconds);
    EXPECT_EQ(n.ads->IsBannerLoaded(), c.readyAfterThreeSeconds);
    EXPECT_FALSE(n.ads->IsReady("banner")) << "a banner is not a full-screen placement";
  }
}

TEST(SimulatedAdNetwork, ARewardedVideoFreezesTheGameFinishesByItselfAndLoadsAgain) {
  Network n(AdNetworkMode::kOn);
  n.StepSeconds(2.1f);
  ASSERT_TRUE(n.ads->IsReady("rewardedVideo"));
  n.ads->Show("rewardedVideo");
  EXPECT_TRUE(n.ads->IsShowingFullScreen());
  EXPECT_FALSE(n.ads->IsReady("rewardedVideo"));
  EXPECT_EQ(n.engine.TimeScale(), 0.0f);
  // Taken after Show has set the scale to 0, so the later comparison can be exact: frozen steps
  // add nothing.
  const double gameTime = n.engine.Time();
  // This step and the 0.2 below bracket the end of the video: still up at 4.9 seconds, gone by
  // 5.1. The advert has to count unscaled time, since the game time it froze would never bring it
  // to its end.
  n.StepSeconds(4.9f);
  EXPECT_TRUE(n.ads->IsShowingFullScreen());
  EXPECT_EQ(n.engine.Time(), gameTime) << "game time stands still behind the advert";
  n.StepSeconds(0.2f);
  EXPECT_FALSE(n.ads->IsShowingFullScreen());
  EXPECT_EQ(n.engine.TimeScale(), 1.0f);
  EXPECT_EQ(n.listener.log,
            (std::vector<std::string>{"ready banner", "ready video", "ready rewardedVideo",
                                      "start rewardedVideo", "finish rewardedVideo 2"}));
  n.StepSeconds(2.1f);
  EXPECT_TRUE(n.ads->IsReady("rewardedVideo")) << "a shown placement loads again";
}

TEST(SimulatedAdNetwork, ARewardedVideosWordsAndBarTellTheSameCountEveryFrame) {
  Network n(AdNetworkMode::kReady);
  n.Step();
  n.ads->Show("rewardedVideo");
  UiText* words = nullptr;
  UiImage* bar = nullptr;
  // The advert's parts are looked up by object name once it is showing. Both pointers are used
  // only inside the loop, whose condition is tested again after each step, before they are
  // touched.
  for (UiText* t : n.engine.FindComponents<UiText>())
    if (t->Object().Name() == "Countdown") words = t;
  for (UiImage* i : n.engine.FindComponents<UiImage>())
    if (i->Object().Name() == "Fill") bar = i;
  ASSERT_TRUE(words && bar);
  // Network sets only the mode, so default settings give the length this advert really uses.
  const float seconds = SimulatedAdSettings{}.rewardedSeconds;
  int frames = 0;
  while (n.ads->IsShowingFullScreen()) {
    SCOPED_TRACE("frame " + std::to_string(frames) + ": " + words->Text());
    const std::string& text = words->Text();
    ASSERT_EQ(text.rfind("Reward in ", 0), 0u);
    // "Reward in " is 10 characters long, so the number starts at index 10; stoi stops at the
    // first character that is not a digit.
    const int count = std::stoi(text.substr(10));
    EXPECT_GE(count, 1) << "the reward comes as the count ends";
    // The bar moves in whole counts, not smoothly: with 5 seconds and a count of 3 it stands at (5
    // - 3) / 5 = 0.4, and at a count of 1 it reaches 0.8.
    EXPECT_FLOAT_EQ(bar->FillAmount(), (seconds - static_cast<float>(count)) / seconds);
    EXPECT_LT(bar->FillAmount(), 1.0f) << "full only when the reward comes";
    n.Step();
    // Ends the test if the advert never closes, instead of looping for ever.
    ASSERT_LT(++frames, 1000);
  }
  // At 60 steps a second a 5 second video takes about 300 frames; one fewer is allowed for
  // rounding.
  EXPECT_GE(frames, static_cast<int>(seconds * 60.0f) - 1);
}

TEST(SimulatedAdNetwork, ClosingAVideoEarlySkipsItAndAPlacementNotReadyFails) {
  Network n(AdNetworkMode::kReady);
  n.Step();
  n.ads->Show("rewardedVideo");
  n.StepSeconds(1.0f);
  EXPECT_TRUE(n.ads->CloseFullScreen());
  EXPECT_FALSE(n.ads->IsShowingFullScreen());
  n.ads->Show("rewardedVideo");  // not loaded again yet
  n.ads->Show("nothing");
  // An early close gives two reports, skipped and then closed. An unknown id is reported as an
  // interstitial that failed.
  EXPECT_EQ(n.reports,
            (std::vector<std::string>{"banner loaded", "interstitial loaded", "rewarded loaded",
                                      "rewarded shown", "rewarded skipped", "rewarded closed",
                                      "rewarded failed", "interstitial failed"}));
  EXPECT_EQ(n.listener.log.back(), "finish nothing 0");
}

TEST(SimulatedAdNetwork, AnInterstitialTakesEveryPressAndClosesOnlyAfterAMoment) {
  Network n(AdNetworkMode::kReady);
  int clicks = 0;
  SceneObject& below = n.engine.CreateObject("Below");
  // Anchors from 0 to 1 with no extra size stretch the button over the whole screen, so it lies
  // under both the middle press and the advert.
  below.AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  below.AddComponent<UiButton>([&clicks] { ++clicks; });
  n.Step();
  n.ads->Show("video");
  EXPECT_FALSE(n.ads->CloseFullScreen()) << "the close button comes after a moment";
  // The centre of the 720 x 1280 logical screen, turned into the world position that Press and
  // Release take.
  const Vec2 middle = Camera::Main(n.engine).ScreenToWorld({360, 640}).XY();
  n.Press(middle);
  n.Step();
  n.Release(middle);
  n.Step();
  EXPECT_EQ(clicks, 0) << "the advert took the press";
  EXPECT_NE(Ui::Of(n.engine).SelectedElement(), nullptr);
  n.StepSeconds(1.5f);
  // The close button in the top right corner.
  const Vec2 corner = Camera::Main(n.engine).ScreenToWorld({720 - 66, 1280 - 66}).XY();
  n.Press(corner);
  n.Step();
  n.Release(corner);
  n.Step();
  EXPECT_FALSE(n.ads->IsShowingFullScreen());
  // Only the last three entries matter here, as the first loads come before them. Closing an
  // interstitial by its button still finishes with 2, and the placement is ready again by the last
  // step.
  const std::vector<std::string> tail(n.listener.log.end() - 3, n.listener.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"start video", "finish video 2", "ready video"}));
}

}  // namespace

namespace {

TEST(SimulatedAdNetwork, TheBannerIsDrawnOverViewsMadeAfterIt) {
  Network n(AdNetworkMode::kReady);
  n.Step();
  n.ads->SetBannerPosition(BannerPosition::kTopCenter);
  n.ads->ShowBanner("banner");
  ASSERT_TRUE(n.ads->IsBannerShown());
  EXPECT_EQ(n.ads->TopInset(), n.ads->Settings().bannerHeight);
  // Made after the banner is shown, so creation order alone would put this view on top of it.
  n.engine.CreateObject("View").AddComponent<UiRect>(
      UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  n.Step();
  std::vector<std::string> order;
  Ui::Of(n.engine).ForEachPlaced(UiCanvas::Screen(), [&](UiRect& r, const UiPlacement&) {
    order.push_back(r.Object().Name());
  });
  const auto view = std::find(order.begin(), order.end(), "View");
  const auto banner = std::find(order.begin(), order.end(), "AdBanner");
  // Both must be found before they are compared: a missing banner would be end(), which any found
  // view comes before, and the last check would pass for nothing.
  ASSERT_NE(view, order.end());
  ASSERT_NE(banner, order.end());
  EXPECT_LT(view, banner);
}

}  // namespace
