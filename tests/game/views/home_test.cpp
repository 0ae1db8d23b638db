// The home screen: its view's entrance, switches, pulse and hidden layout, and the character of
// its scene, on the game's own root and "Home" scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <string>

#include "game/scenes/game_scenes.h"
#include "game/services/services_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/home_manager.h"
#include "game/views/home_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

using platform::Vec2;

namespace {

// Registers the scenes, builds the root and then loads "Home" by name, in that order. The one step
// at the end means that tests start a frame into the entrance. Without loadHome there is a root
// but no home scene, so a test can place its own objects.
struct Home : testing_support::GameFixture {
  explicit Home(bool loadHome = true) {
    scenes::RegisterGameScenes(h.engine, {});
    BuildRoot(scenes::SceneSettings{});
    if (!loadHome) return;
    h.engine.LoadScene("Home");
    h.Step();
  }
  ViewManager& Views() { return *ViewManager::Instance(h.engine); }
  HomeViewController& View() { return Views().GetHomeViewController(); }
  float PlayAlpha() { return View().playBtnImg->Color().a; }
};

// After 0.9 seconds the entrance is at rest, compared with a tolerance because it was animated
// there. Hiding is compared exactly and without a step in between: the layout must be back within
// the call itself, ready for the next entrance.
TEST(HomeView, EntranceBringsEverythingInAndHidingPutsItBack) {
  Home g;
  HomeViewController& v = g.View();
  g.h.StepSeconds(0.9f);
  EXPECT_NEAR(v.gameNameTrans->LocalScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(v.soundBtnsTrans->AnchoredPosition().x, 80.0f, 0.05f);
  EXPECT_NEAR(v.musicBtnsTrans->AnchoredPosition().x, -80.0f, 0.05f);
  for (platform::UiRect* r : {v.rateAppBtnTrans, v.facebookShareBtnTrans, v.twitterShareBtnTrans})
    EXPECT_NEAR(r->AnchoredPosition().y, 150.0f, 0.05f);
  // The switches move only sideways, so their height at rest must also be their height when
  // hidden.
  const float switchY = v.soundBtnsTrans->AnchoredPosition().y;

  g.Views().OnLoadingSceneDone("Ingame");
  EXPECT_EQ(v.gameNameTrans->LocalScale(), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(v.soundBtnsTrans->AnchoredPosition(), (Vec2{500, switchY}));
  EXPECT_EQ(v.musicBtnsTrans->AnchoredPosition(), (Vec2{-500, switchY}));
  for (platform::UiRect* r : {v.rateAppBtnTrans, v.facebookShareBtnTrans, v.twitterShareBtnTrans})
    EXPECT_EQ(r->AnchoredPosition().y, -150.0f);
}

// Follows the order by looking at 0.1, 0.2 and 0.35 seconds after the fixture's step. At the first
// look the switches are between 500 and 80 and the rate button hasn't moved; at the second it has,
// but the share button hasn't; at the third that one has too.
TEST(HomeView, TheRateButtonSlidesInAfterTheSwitchesAndTheSharesAfterIt) {
  Home g;
  HomeViewController& v = g.View();
  g.h.StepSeconds(0.1f);
  EXPECT_GT(v.soundBtnsTrans->AnchoredPosition().x, 80.0f);
  EXPECT_LT(v.soundBtnsTrans->AnchoredPosition().x, 500.0f);
  EXPECT_EQ(v.rateAppBtnTrans->AnchoredPosition().y, -150.0f);
  g.h.StepSeconds(0.1f);
  EXPECT_GT(v.rateAppBtnTrans->AnchoredPosition().y, -150.0f);
  EXPECT_EQ(v.twitterShareBtnTrans->AnchoredPosition().y, -150.0f);
  g.h.StepSeconds(0.15f);
  EXPECT_GT(v.twitterShareBtnTrans->AnchoredPosition().y, -150.0f);
}

TEST(HomeView, ASwitchShowsTheImageOfItsNewSettingAtOnce) {
  Home g;
  HomeViewController& v = g.View();
  ASSERT_TRUE(v.soundOnBtn->ActiveSelf());
  ASSERT_FALSE(v.soundOffBtn->ActiveSelf());
  // No step follows the toggle, so the images must change within the call, together with the
  // stored setting.
  v.ToggleSound();
  EXPECT_FALSE(v.soundOnBtn->ActiveSelf());
  EXPECT_TRUE(v.soundOffBtn->ActiveSelf());
  EXPECT_TRUE(Zendrix::ServicesManager::Instance(g.h.engine)->GetSoundManager().IsSoundOff());
  v.ToggleSound();
  EXPECT_TRUE(v.soundOnBtn->ActiveSelf());
  v.ToggleMusic();
  EXPECT_TRUE(v.musicOffBtn->ActiveSelf());
  EXPECT_FALSE(v.musicOnBtn->ActiveSelf());
  // Showing again reads the stored settings.
  g.Views().OnLoadingSceneDone("Ingame");
  // Hides and shows the view again, with music off and sound on by now. Two different settings
  // show that each switch reads its own.
  g.Views().OnLoadingSceneDone("Home");
  EXPECT_TRUE(v.musicOffBtn->ActiveSelf());
  EXPECT_TRUE(v.soundOnBtn->ActiveSelf());
}

TEST(HomeView, ThePulsesBrightEndCanOnlyFallOverVisits) {
  Home g;
  // One whole cycle: from the authored alpha down to 0.2 and back.
  const float authored = g.PlayAlpha();
  float lowest = 1.0f;
  // Sixty steps are one second, a whole cycle of the pulse, so the loop passes the lowest point
  // and ends at the alpha it began with.
  for (int i = 0; i < 60; ++i) {
    g.h.Step();
    lowest = std::min(lowest, g.PlayAlpha());
  }
  EXPECT_NEAR(lowest, 0.2f, 0.02f);
  EXPECT_NEAR(g.PlayAlpha(), authored, 1e-4f);

  // Hidden in the middle of the dimming half: the next visit pulses from there.
  float bright = authored;
  for (int visit = 0; visit < 4; ++visit) {
    // 0.3 seconds is inside the first half of the one-second cycle, so the alpha is on its way
    // down when the view is hidden.
    g.h.StepSeconds(0.3f);
    g.Views().OnLoadingSceneDone("Ingame");
    // Hiding leaves the alpha where the pulse stopped. That value becomes the bright end of the
    // next visit, which is why the peak can fall but not rise again.
    const float left = g.PlayAlpha();
    EXPECT_LT(left, bright);
    g.Views().OnLoadingSceneDone("Home");
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      g.h.Step();
      highest = std::max(highest, g.PlayAlpha());
    }
    EXPECT_LE(highest, left + 1e-4f) << "visit " << visit;
    EXPECT_GE(highest, 0.2f);
    // The next visit is measured against this one's peak, so each of the four must start its
    // dimming lower than the last.
    bright = highest;
  }
}

// Thirty frames are half a second, so at 12 units a second the character rises 6 units. That is
// beyond the screen's top edge at 5, so the test runs without the home scene, whose walls would
// turn it back.
TEST(HomeManager, TheCharacterStartsStraightUpAtTwelveUnitsASecond) {
  Home g(/*loadHome=*/false);
  testing_support::Harness& h = g.h;
  platform::SceneObject& character = h.engine.CreateObject("Character");
  auto& sprite =
      character.AddComponent<platform::Sprite>(platform::Sprite::Settings{.size = {0.5f, 0.5f}});
  auto& manager = h.engine.CreateObject("HomeManager").AddComponent<HomeManager>();
  // Both references are set before the first step, as the manager is given its character by hand
  // here.
  manager.characterTrans = &character.GetTransform();
  manager.characterSpRender = &sprite;
  h.Step(30);
  EXPECT_NEAR(character.GetTransform().Position().x, 0.0f, 1e-6f);
  EXPECT_NEAR(character.GetTransform().Position().y, 30.0f * 12.0f / 60.0f, 1e-3f);
  EXPECT_EQ(manager.movingDir, (Vec2{0.0f, 1.0f}));
}

TEST(HomeManager, TheWallsKeepTheCharacterOnScreenForTenMinutes) {
  Home g;
  auto* manager = g.h.engine.FindComponent<HomeManager>();
  ASSERT_NE(manager, nullptr);
  platform::Transform& character = *manager->characterTrans;
  const float r = manager->characterSpRender->Width() * 0.5f;
  int bounces = 0;
  Vec2 last = manager->movingDir;
  g.h.StepSeconds(1.0f);  // the buttons rest where they stay
  // Every button of the home view, in world units: the character keeps clear of them.
  std::vector<std::pair<std::string, std::pair<Vec2, Vec2>>> buttons;
  for (platform::UiButton* b : g.h.engine.FindComponents<platform::UiButton>()) {
    if (!b->IsInteractable()) continue;
    const platform::UiPlacement placed = b->Object().GetComponent<platform::UiRect>()->Placement();
    // Turns the layout's 720 x 1280 pixels into world units, with the origin at the centre and 128
    // pixels to a unit: the corner (720, 1280) becomes (2.8125, 5), the limits used for the
    // screen's edges below.
    auto world = [](Vec2 p) { return Vec2{(p.x - 360.0f) / 128.0f, (p.y - 640.0f) / 128.0f}; };
    buttons.push_back({b->Object().Name(), {world(placed.Min()), world(placed.Max())}});
  }
  // Without this, a home view that lost its buttons would pass, as there would be nothing to keep
  // clear of.
  ASSERT_GE(buttons.size(), 7u);
  // Ten minutes at 60 frames a second, 36000 steps, so that rare angles and corner hits come up
  // too.
  for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
    g.h.Step();
    const platform::Vec3 p = character.Position();
    for (const auto& [name, box] : buttons) {
      // A square button is round: the distance from its disc; another, from its box.
      const Vec2 size = box.second - box.first;
      const Vec2 centre = (box.first + box.second) * 0.5f;
      const float nx = std::clamp(p.x, box.first.x, box.second.x);
      const float ny = std::clamp(p.y, box.first.y, box.second.y);
      // Width and height within a thousandth of each other count as square. The distance to a disc
      // turns negative inside it; the distance to a box is measured to its nearest point and is 0
      // inside.
      const float d = std::fabs(size.x - size.y) < 1e-3f
                          ? std::hypot(p.x - centre.x, p.y - centre.y) - size.x * 0.5f
                          : std::hypot(p.x - nx, p.y - ny);
      // The radius less 0.3 lets the character overlap a button's rim by up to 0.3 units.
      ASSERT_GE(d, r - 0.3f) << "frame " << frame << ": the character is over " << name;
    }
    // Its centre never passes the screen's edge; at most a sliver of it leaves.
    ASSERT_LE(std::fabs(p.x), 2.8125f - r + 0.25f) << "frame " << frame;
    ASSERT_LE(std::fabs(p.y), 5.0f - r + 0.25f) << "frame " << frame;
    // The direction must keep its length through every bounce; a small error each time would add
    // up and change the speed.
    ASSERT_NEAR(manager->movingDir.Length(), 1.0f, 1e-4f);
    // A frame counts once if the direction changed in it, however many walls were hit.
    bounces += manager->movingDir == last ? 0 : 1;
    last = manager->movingDir;
  }
  // Shows that the character really kept moving: one that stood still in a free spot would pass
  // every check in the loop.
  EXPECT_GT(bounces, 1000);
}

}  // namespace

}  // namespace Zendrix
