// What a shot shows besides its rules, on the game's own Ingame scene and the first starter
// level (two reflect objects, half of them to fade; an obstacle): the goal counter and the
// score of the heads-up display, and each hit's particles, "+10", squash, goal mark and
// vibration, with motion reduced and vibration off too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/flow/ingame_manager.h"
#include "game/player/hit_effects.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/services/player_options.h"
#include "game/views/playing_view_controller.h"
#include "platform/core/transform.h"
#include "platform/device/device.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

namespace {

using platform::Vec2;

std::filesystem::path StarterLevels() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests" / "fixtures" / "starter";
}

struct Level1 : testing_support::GameFixture {
  explicit Level1(bool reduceMotion = false, bool vibration = true) {
    SetOption(h.engine, PlayerOption::kReduceMotion, reduceMotion);
    SetOption(h.engine, PlayerOption::kVibration, vibration);
    platform::SetResourceRoot(h.engine, StarterLevels());
    scenes::SceneSettings settings = testing_support::TestSceneSettings();
    settings.testingLevel = 1;
    scenes::RegisterGameScenes(h.engine, settings);
    BuildRoot(settings);
    h.engine.LoadScene(scenes::kIngame);
    h.StepSeconds(1.6f);  // the level stands
  }
  void Shoot(Vec2 from, Vec2 to) {
    h.Press(from);
    h.Step();
    h.Drag(to);
    h.Step();
    h.Release(to);
    h.Step();
  }
  // Steps until the shot has hit something (or `frames` have passed); true on a hit.
  bool FlyToHit(int frames = 60) {
    const int before = Haptics();
    const int score = Score();
    for (int i = 0; i < frames; ++i) {
      if (Effects().IsSquashing() || Effects().LiveScoreTexts() > 0 || Haptics() > before ||
          Score() > score)
        return true;
      h.Step();
    }
    return false;
  }
  HitEffects& Effects() { return *h.engine.FindComponent<HitEffects>(); }
  int Haptics() { return platform::Haptics::Of(h.engine).Count(); }
  int Score() { return playingView->ShownGoal() >= 0 ? ScoreShown() : -1; }
  int ScoreShown() {
    const std::string& t = playingView->scoreTxt->Text();
    return std::atoi(t.c_str() + t.find(' ') + 1);
  }
  const std::string& Goal() { return playingView->goalTxt->Text(); }
};

TEST(HitFeedback, TheGoalCountsDownToMetAndTheScoreShows) {
  Level1 g;
  EXPECT_EQ(g.Goal(), "Fade 1 more to clear");
  EXPECT_EQ(g.playingView->scoreTxt->Text(), "Score: 0");
  // Off the obstacle first: no fade, the goal stays.
  g.Shoot({1.6f, -4.0f}, {1.6f, -3.0f});
  ASSERT_TRUE(g.FlyToHit());
  EXPECT_EQ(g.Goal(), "Fade 1 more to clear");
  g.h.StepSeconds(1.5f);  // out, and readied again
  g.Shoot({0.0f, -3.0f}, {0.0f, -2.0f});
  ASSERT_TRUE(g.FlyToHit());
  g.h.Step();
  EXPECT_EQ(g.Goal(), "Goal met!");
  EXPECT_EQ(g.playingView->goalFaces.front()->Color(), g.playingView->goalMetColor);
  EXPECT_EQ(g.playingView->scoreTxt->Text(), "Score: 10");
}

TEST(HitFeedback, EachHitBurstsSquashesAndVibratesAndTheCompletingOneIsMarked) {
  struct Case {
    const char* name;
    bool reduceMotion;
    bool vibration;
  };
  const Case cases[] = {{"full", false, true},
                        {"motion reduced", true, true},
                        {"vibration off", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level1 g(c.reduceMotion, c.vibration);
    platform::Transform& ball = PlayerController::Instance(g.h.engine)->GetTransform();
    g.Shoot({1.6f, -4.0f}, {1.6f, -3.0f});
    ASSERT_TRUE(g.FlyToHit());
    EXPECT_EQ(g.Effects().LiveParticles() > 0, !c.reduceMotion);
    EXPECT_EQ(g.Effects().IsSquashing(), !c.reduceMotion);
    EXPECT_EQ(g.Effects().LiveScoreTexts(), 0) << "an obstacle scores nothing";
    EXPECT_FALSE(g.Effects().IsMarkShowing());
    if (!c.reduceMotion) EXPECT_LT(ball.LocalScale().x, 1.0f);
    g.h.StepSeconds(1.5f);
    EXPECT_EQ(g.Effects().LiveParticles(), 0);
    EXPECT_EQ(ball.LocalScale(), (platform::Vec3{1, 1, 1})) << "round again";

    g.Shoot({0.0f, -3.0f}, {0.0f, -2.0f});
    ASSERT_TRUE(g.FlyToHit());
    EXPECT_EQ(g.Effects().LiveScoreTexts(), 1);
    EXPECT_TRUE(g.Effects().IsMarkShowing()) << "this hit meets the goal";
    EXPECT_EQ(g.Effects().LiveParticles() > 0, !c.reduceMotion);
    EXPECT_EQ(g.Haptics(), c.vibration ? 2 : 0);
    g.h.StepSeconds(1.0f);
    EXPECT_EQ(g.Effects().LiveParticles(), 0);
    EXPECT_EQ(g.Effects().LiveScoreTexts(), 0);
    EXPECT_FALSE(g.Effects().IsMarkShowing());
  }
}

}  // namespace

}  // namespace Zendrix
