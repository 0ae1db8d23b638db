// The settings panel on the home screen: opened by its button, each switch flipped by a tap on
// its row and kept in the preferences across a restart; reduced motion stills the character.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/scenes/game_scenes.h"
#include "game/services/player_options.h"
#include "game/services/preference_keys.h"
#include "game/views/home_manager.h"
#include "game/views/home_view_controller.h"
#include "game/views/settings_view_controller.h"
#include "platform/input/back_key.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

namespace {

namespace fs = std::filesystem;
using platform::Vec2;

// The game's root and home scene on a store kept in `folder`, as a start of the game has it.
struct HomeOn : testing_support::GameFixture {
  platform::UiSystem ui;  // the interface's input, as the game's runs attach it

  explicit HomeOn(const fs::path& folder) {
    ui.Attach(h.engine);
    platform::Preferences::Install(h.engine, platform::Preferences(folder));
    scenes::RegisterGameScenes(h.engine, {});
    BuildRoot(scenes::SceneSettings{});
    h.engine.LoadScene("Home");
    h.StepSeconds(1.0f);
  }
  platform::UiButton* Button(const std::string& name) {
    for (platform::UiButton* b : h.engine.FindComponents<platform::UiButton>()) {
      if (b->Object().Name() == name && b->Object().ActiveInHierarchy()) return b;
    }
    return nullptr;
  }
  // A finger's tap at the middle of the button named `name`, through the real input.
  void Tap(const std::string& name) {
    platform::UiButton* b = Button(name);
    ASSERT_NE(b, nullptr) << "no active button " << name;
    const Vec2 c = b->Object().GetComponent<platform::UiRect>()->Placement().Center();
    const Vec2 world{(c.x - platform::kScreenWidth * 0.5f) / 128.0f,
                     (c.y - platform::kScreenHeight * 0.5f) / 128.0f};
    h.Press(world);
    h.Step();
    h.Release(world);
    h.Step();
  }
  HomeViewController& View() { return views->GetHomeViewController(); }
  SettingsViewController& Settings() {
    return *h.engine.FindComponentsIncludingInactive<SettingsViewController>().at(0);
  }
  int Stored(std::string_view key) { return platform::Preferences::Of(h.engine).GetInt(key, -1); }
};

struct TempFolder {
  fs::path path =
      fs::temp_directory_path() / ("bantovelle-settings-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempFolder() { fs::remove_all(path); }
  ~TempFolder() { fs::remove_all(path); }
};

TEST(SettingsPanel, EverySwitchFlipsByItsRowAndHoldsAcrossARestart) {
  TempFolder folder;
  {
    HomeOn g(folder.path);
    EXPECT_EQ(g.Button("setting_sound"), nullptr) << "the panel starts closed";
    g.Tap("settings");
    ASSERT_TRUE(g.Settings().IsOpen());
    // Fresh: everything on but reduced motion (the desktop asks for no less motion).
    EXPECT_TRUE(IsOptionOn(g.h.engine, PlayerOption::kVibration));
    EXPECT_FALSE(IsOptionOn(g.h.engine, PlayerOption::kReduceMotion));
    EXPECT_FALSE(IsOptionOn(g.h.engine, PlayerOption::kLargerText));
    EXPECT_EQ(platform::Ui::Of(g.h.engine).TextScale(), 1.0f);
    for (const char* row : {"setting_sound", "setting_music", "setting_vibration",
                            "setting_reduce_motion", "setting_larger_text"})
      g.Tap(row);
    EXPECT_EQ(g.Stored(PreferenceKeys::SOUND_PPK), 0);
    EXPECT_EQ(g.Stored(PreferenceKeys::MUSIC_PPK), 0);
    EXPECT_EQ(g.Stored(PreferenceKeys::VIBRATION_PPK), 0);
    EXPECT_EQ(g.Stored(PreferenceKeys::REDUCE_MOTION_PPK), 1);
    EXPECT_EQ(g.Stored(PreferenceKeys::LARGER_TEXT_PPK), 1);
    EXPECT_EQ(platform::Ui::Of(g.h.engine).TextScale(), kLargerTextScale) << "at once";
    // Each row's switch shows its new state.
    const SettingsViewController& s = g.Settings();
    ASSERT_EQ(s.rows.size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(s.rows[i].track->Color(), s.look.trackOff) << s.rows[i].setting.name;
      EXPECT_LT(s.rows[i].knob->AnchoredPosition().x, 0.0f) << s.rows[i].setting.name;
    }
    EXPECT_EQ(s.rows[3].track->Color(), s.look.trackOn);
    EXPECT_EQ(s.rows[4].track->Color(), s.look.trackOn);
    // The home view's own switches follow the panel.
    EXPECT_TRUE(g.View().soundOffBtn->ActiveSelf());
    EXPECT_TRUE(g.View().musicOffBtn->ActiveSelf());
    g.Tap("settings_back");
    EXPECT_FALSE(g.Settings().IsOpen());
  }
  HomeOn again(folder.path);
  EXPECT_TRUE(again.View().soundOffBtn->ActiveSelf());
  EXPECT_FALSE(IsOptionOn(again.h.engine, PlayerOption::kVibration));
  EXPECT_TRUE(IsOptionOn(again.h.engine, PlayerOption::kReduceMotion));
  EXPECT_EQ(platform::Ui::Of(again.h.engine).TextScale(), kLargerTextScale)
      << "larger text holds from the start";
  again.Tap("settings");
  EXPECT_EQ(again.Settings().rows[3].track->Color(), again.Settings().look.trackOn);
}

TEST(SettingsPanel, ThePanelTakesThePressesAndTheBackKeyClosesIt) {
  TempFolder folder;
  HomeOn g(folder.path);
  g.Tap("settings");
  // Play lies under the panel's backdrop: a tap there starts nothing.
  g.Tap("play");
  g.h.StepSeconds(0.5f);
  EXPECT_EQ(g.h.engine.ActiveSceneName(), "Home");
  EXPECT_TRUE(g.Settings().IsOpen());
  platform::BackKey::Of(g.h.engine).Press();
  g.h.Step();
  EXPECT_FALSE(g.Settings().IsOpen());
  EXPECT_EQ(g.h.engine.ActiveSceneName(), "Home") << "the back key closed the panel, not the game";
}

TEST(SettingsPanel, ReducedMotionStillsTheWanderingCharacter) {
  TempFolder folder;
  HomeOn g(folder.path);
  auto* manager = g.h.engine.FindComponent<HomeManager>();
  ASSERT_NE(manager, nullptr);
  SetOption(g.h.engine, PlayerOption::kReduceMotion, true);
  const platform::Vec3 at = manager->characterTrans->Position();
  g.h.StepSeconds(1.0f);
  EXPECT_EQ(manager->characterTrans->Position(), at);
  SetOption(g.h.engine, PlayerOption::kReduceMotion, false);
  g.h.Step();
  EXPECT_NE(manager->characterTrans->Position(), at);
}

}  // namespace

}  // namespace Zendrix
