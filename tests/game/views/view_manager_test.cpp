// The view manager's routines and view switching, on the game's own root and scenes.
#include "game/views/view_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/game_scenes.h"
#include "game/views/home_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/loading_view_controller.h"
#include "game/views/scene_loader.h"
#include "game/views/view_controller.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

using platform::UiRect;
using platform::Vec2;

namespace {

// The game's root and scenes on silent audio and an in-memory store; views as "name+"/"name-".
struct Game : testing_support::GameFixture {
  // Shows and hides in the order they happen, so a test can check that the new view appears before
  // the old one goes.
  std::vector<std::string> views;
  std::vector<std::string> scenes;
  platform::Subscription viewSubscription;

  // Both recorders are in place before the root is built, so nothing it reports goes missing. No
  // scene is loaded here; a test that needs one loads it.
  Game() {
    viewSubscription = ViewController::VisibilityChanged(h.engine).Subscribe(
        [this](const ViewVisibility& v) { views.push_back(v.name + (v.shown ? "+" : "-")); });
    h.engine.onSceneLoaded = [this](const std::string& n) { scenes.push_back(n); };
    scenes::RegisterGameScenes(h.engine, {});
    BuildRoot(scenes::SceneSettings{});
  }
  ~Game() { viewSubscription.Reset(); }
  ViewManager& Views() { return *ViewManager::Instance(h.engine); }
  // A rectangle that belongs to no view, so only the routine under test moves it.
  UiRect& Rect(const std::string& name) {
    return h.engine.CreateObject(name).AddComponent<UiRect>();
  }
};

// The current position is rounded and compared with the end, (0, -5). 0.5 rounds to the even 0 and
// counts as arrived, while 1.5 rounds to 2 and starts the slide.
TEST(ViewManager, SlideRestingAtItsEndRoundedDoesNothing) {
  struct Case {
    const char* name;
    Vec2 at;
    bool moves;
  } cases[] = {
      {"0.4,-4.6 rounds to the end", {0.4f, -4.6f}, false},
      {"0.5,-5 rounds half to even", {0.5f, -5.0f}, false},
      {"1.5,-5 rounds to 2,-5", {1.5f, -5.0f}, true},
  };
  for (const Case& c : cases) {
    Game g;
    UiRect& rect = g.Rect("Rect");
    g.h.Step();
    rect.SetAnchoredPosition(c.at);
    g.Views().MoveRect(&rect, {100, 0}, {0, -5}, 0.5f);
    if (!c.moves) {
      // A skipped slide leaves the position exactly as it was: neither rounded to the end nor set
      // to the start.
      EXPECT_EQ(rect.AnchoredPosition(), c.at) << c.name;
      continue;
    }
    // The first step runs at once, from the start position.
    EXPECT_NEAR(rect.AnchoredPosition().x, 100.0f, 0.1f) << c.name;
    // Strictly below 100 although no frame has passed, which shows that the call itself takes the
    // first step.
    EXPECT_LT(rect.AnchoredPosition().x, 100.0f) << c.name;
    g.h.StepSeconds(0.6f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 0.0f, 1e-3f) << c.name;
  }
}

TEST(ViewManager, DurationZeroAppliesTheStartAndRunsNoStep) {
  Game g;
  UiRect& rect = g.Rect("Rect");
  auto& image = rect.Object().AddComponent<platform::UiImage>(
      platform::UiImage::Settings{.color = {1, 0, 0, 1}});
  g.h.Step();
  // The start values are applied before the duration is looked at, so a zero duration leaves the
  // rectangle at its start and the end values are never used.
  g.Views().MoveRect(&rect, {30, 40}, {90, 90}, 0.0f);
  g.Views().ScaleRect(&rect, {0.25f, 0.5f}, {1, 1}, 0.0f);
  g.Views().StartRoutine(g.Views().CRFadingImage(&image, 0.3f, 1.0f, 0.0f));
  g.h.Step(3);
  EXPECT_EQ(rect.AnchoredPosition(), (Vec2{30, 40}));
  // Scaling takes two components and sets z to 0, even though the end scale is never reached.
  EXPECT_EQ(rect.LocalScale(), (platform::Vec3{0.25f, 0.5f, 0.0f}));
  // Fading replaces the alpha only; the red stays.
  EXPECT_EQ(image.Color(), (platform::Rgba{1, 0, 0, 0.3f}));
}

TEST(ViewManager, AnOvershootingLastStepEndsAHairShort) {
  // 0.1 s in steps of 1/60 s: the last step lands at f = 6/6.000001 > 1 or so; with 0.11 s it
  // overshoots plainly (f = 7 / 6.6), and 1 - 8 (f - 1)^4 stays below 1.
  Game g;
  UiRect& rect = g.Rect("Rect");
  auto& image = rect.Object().AddComponent<platform::UiImage>();
  g.h.Step();
  const float time = 0.11f;
  g.Views().MoveRect(&rect, {0, 0}, {100, 0}, time);
  g.Views().ScaleRect(&rect, {0, 0}, {1, 1}, time);
  g.Views().StartRoutine(g.Views().CRFadingImage(&image, 0.0f, 1.0f, time));
  // Six steps reach 0.1 s, short of 0.11, so a seventh runs and is the last; the remaining frames
  // show that nothing moves the values afterwards.
  g.h.Step(10);
  // f = 0.11667 / 0.11 = 1.0606, so u = 0.0606 and eased is about 0.99989. The slide therefore
  // rests near 99.989 and is not set to 100 at the end.
  const float f = 7.0f * testing_support::Harness::kStep / time;
  const float u = f - 1.0f;
  const float eased = 1.0f - 8.0f * u * u * u * u;
  ASSERT_LT(eased, 1.0f);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 100.0f * eased);
  EXPECT_LT(rect.AnchoredPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(rect.LocalScale().x, eased);
  EXPECT_FLOAT_EQ(image.Color().a, eased);
}

TEST(ViewManager, ViewSwitchingShowsOneViewAndIgnoresUnknownNames) {
  Game g;
  ViewManager& v = g.Views();
  v.OnLoadingSceneDone("Loading");
  EXPECT_TRUE(v.GetLoadingViewController().blackPanelImg->Object().ActiveInHierarchy());
  v.OnLoadingSceneDone("Home");
  EXPECT_FALSE(v.GetLoadingViewController().IsActive());
  // The panel goes with its view.
  EXPECT_FALSE(v.GetLoadingViewController().blackPanelImg->Object().ActiveSelf());
  // Names are case-sensitive: "home" matches no view, so it neither hides the current one nor adds
  // an entry to the log.
  v.OnLoadingSceneDone("home");
  v.OnLoadingSceneDone("Ingame");
  EXPECT_TRUE(v.GetIngameViewController().IsActive());
  EXPECT_FALSE(v.GetHomeViewController().IsActive());
  EXPECT_EQ(g.views,
            (std::vector<std::string>{"loading+", "home+", "loading-", "ingame+", "home-"}));
}

TEST(ViewManager, ASceneChangeAskedForByAViewHiddenInTheSameFrameStillHappens) {
  Game g;
  g.h.engine.LoadScene("Home");
  g.h.Step();
  ASSERT_TRUE(g.Views().GetHomeViewController().IsActive());
  // Play asks for the scene after a delay, and that wait must not depend on the home view staying
  // active, or hiding it below would lose the change.
  g.Views().GetHomeViewController().PlayBtn();
  g.Views().OnLoadingSceneDone("Loading");  // the home view goes in the same frame
  g.h.Step(15);                             // 0.25 s: the wait resumes in frame 15
  EXPECT_EQ(g.scenes, (std::vector<std::string>{"Home"}));
  // The load requested in frame 15 takes effect in the next one, so "Ingame" appears in frame 16.
  g.h.Step();
  EXPECT_EQ(g.scenes, (std::vector<std::string>{"Home", "Ingame"}));
}

TEST(ViewManager, ThroughLoadingTheLoadingViewShowsFirstAndGoesWhenTheTargetReports) {
  Game g;
  g.h.engine.LoadScene("Home");
  g.h.Step();
  g.Views().LoadScene("Ingame", 0.25f);
  // Cleared after the call, so the "loading+" expected below proves that the loading view appears
  // only once the delay is over.
  g.views.clear();
  // 15 frames of waiting and one for the load. The target is kept by the scene loader while the
  // "Loading" scene is active.
  g.h.Step(16);
  EXPECT_EQ(g.scenes, (std::vector<std::string>{"Home", "Loading"}));
  EXPECT_EQ(SceneLoader::targetScene(g.h.engine), "Ingame");
  LoadingViewController& loading = g.Views().GetLoadingViewController();
  EXPECT_TRUE(loading.blackPanelImg->Object().ActiveInHierarchy());
  g.h.Step();  // the background load is done in the next frame
  EXPECT_EQ(g.scenes, (std::vector<std::string>{"Home", "Loading", "Ingame"}));
  EXPECT_FALSE(loading.blackPanelImg->Object().ActiveSelf());
  // The game scene's first state then shows the playing view.
  EXPECT_EQ(g.views,
            (std::vector<std::string>{"loading+", "home-", "ingame+", "loading-", "playing+"}));
}

TEST(ViewManager, ASecondViewManagerIsDestroyedAtOnceWithItsViewsNeverShown) {
  Game g;
  ViewManager* first = ViewManager::Instance(g.h.engine);
  size_t before = g.views.size();
  {
    // The second root is built as one batch, closed at the end of this block, before the checks
    // below.
    platform::Engine::BuildBatch batch(g.h.engine);
    scenes::BuildRoot(g.h.engine, {});
  }
  EXPECT_EQ(ViewManager::Instance(g.h.engine), first);
  g.h.engine.LoadScene("Home");
  g.h.Step(3);
  // A surviving duplicate would add its own "home+" here, so a single new entry shows that just
  // one manager reacts to the scene.
  EXPECT_EQ(g.views.size(), before + 1);  // the first manager's home view, once
  EXPECT_TRUE(first->GetHomeViewController().IsActive());
  EXPECT_EQ(g.h.engine.FindComponents<ViewManager>().size(), 1u);
  EXPECT_EQ(g.h.engine.FindComponents<HomeViewController>().size(), 1u);
}

}  // namespace

}  // namespace Zendrix
