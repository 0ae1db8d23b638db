// Replays of whole attempts in the game's own Ingame scene: the real templates, level files,
// level construction and pools around the player, driven frame for frame by replay files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/replay.h"
#include "game/flow/game_trace.h"
#include "game/flow/ingame_manager.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scenes.h"
#include "platform/app/headless.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "tests/support/game/game_fixture.h"
#include "tests/support/game/player_world.h"

namespace Zendrix {

namespace {

using platform::Vec2;

std::filesystem::path ReplayFile(const std::string& name) {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests" / "fixtures" / "replays" / name;
}

// The five starter levels the fixture replays were recorded on.
std::filesystem::path StarterLevels() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests" / "fixtures" / "starter";
}

std::string Point(Vec2 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", v.x, v.y);
  return text;
}

// The game's scenes on a silent output and an in-memory store, with the traces as text.
struct ReplayRun : testing_support::GameFixture {
  bool ended = false;
  std::vector<std::string> log;
  std::vector<platform::Subscription> subscriptions;

  ReplayRun() {
    subscriptions.push_back(
        IngameManager::GameStateChanged(h.engine).Subscribe([this](Zendrix::IngameState s) {
          ended = s == Zendrix::IngameState::Ingame_CompletedLevel ||
                  s == Zendrix::IngameState::Ingame_GameOver;
        }));
    subscriptions.push_back(GameTrace::Launched(h.engine).Subscribe([this](const LaunchTrace& t) {
      log.push_back("launch " + Point(t.position) + " " + Point(t.direction) + " " +
                    std::to_string(t.movesLeft));
    }));
    subscriptions.push_back(GameTrace::Hit(h.engine).Subscribe([this](const HitTrace& t) {
      log.push_back(std::string("hit ") +
                    (t.kind == HitTrace::Kind::kReflect ? "reflect " : "obstacle ") + t.id + " " +
                    std::to_string(t.index));
    }));
    subscriptions.push_back(GameTrace::LeftScreen(h.engine).Subscribe(
        [this](Vec2 p) { log.push_back(p.y < -5.5f ? "left bottom" : "left elsewhere"); }));
    subscriptions.push_back(GameTrace::Judged(h.engine).Subscribe([this](const JudgedTrace& t) {
      log.push_back(std::string("judged ") + player_world::OutcomeName(t.outcome) + " " +
                    std::to_string(t.percent));
    }));
  }

  // Plays the replay on level `level` and runs up to `after` more frames past its last event,
  // stopping when the attempt ends (the game then moves on to other views and scenes).
  void Play(const std::string& file, int level, int after = 240) {
    auto text = platform::ReadTextFile(ReplayFile(file), app::kReplayFileLimit);
    ASSERT_TRUE(text) << text.Error();
    auto events = app::ParseReplay(text.Value());
    ASSERT_TRUE(events) << file << ": " << events.Error();
    platform::SetResourceRoot(h.engine, StarterLevels());
    scenes::SceneSettings settings;
    settings.testingLevel = level;
    settings.ads.network.mode = platform::AdNetworkMode::kOff;  // as a headless run has it
    scenes::RegisterGameScenes(h.engine, settings);
    BuildRoot(settings);
    h.engine.LoadScene(scenes::kIngame);
    const uint64_t last = events.Value().empty() ? 0 : events.Value().back().frame;
    size_t next = 0;
    for (uint64_t frame = 0; frame <= last + static_cast<uint64_t>(after) && !ended; ++frame) {
      for (; next < events.Value().size() && events.Value()[next].frame == frame; ++next) {
        const app::ReplayEvent& e = events.Value()[next];
        platform::QueueWorldPointer(h.engine, e.kind, e.world);
      }
      h.Step();
    }
  }
};

TEST(PlayerReplay, WholeAttemptsPlayAsRecorded) {
  struct Case {
    const char* file;
    int level;
    std::vector<std::string> log;
    Zendrix::IngameState game;
    Zendrix::PlayerState player;
  };
  const Case cases[] = {
      {"level1_bank_then_complete.replay",
       1,
       {
           "launch (1.60, -4.00) (0.00, 1.00) 2",
           "hit obstacle Obstacle_0 0",
           "left bottom",
           "judged retry 100",
           "launch (0.00, -3.00) (0.00, 1.00) 1",
           "hit reflect Reflect_Object_0 0",
           "left bottom",
           "judged completed 50",
       },
       Zendrix::IngameState::Ingame_CompletedLevel,
       Zendrix::PlayerState::Player_CompletedLevel},
      {"level1_three_misses.replay",
       1,
       {
           "launch (0.00, -3.00) (0.00, -1.00) 2",
           "left bottom",
           "judged retry 100",
           "launch (0.00, -3.00) (0.00, -1.00) 1",
           "left bottom",
           "judged retry 100",
           "launch (0.00, -3.00) (0.00, -1.00) 0",
           "left bottom",
           "judged died 100",
       },
       Zendrix::IngameState::Ingame_GameOver,
       Zendrix::PlayerState::Player_Died},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ReplayRun run;
    run.Play(c.file, c.level);
    EXPECT_EQ(run.log, c.log);
    ASSERT_NE(IngameManager::Instance(run.h.engine), nullptr);
    EXPECT_EQ(IngameManager::Instance(run.h.engine)->IngameState(), c.game);
    ASSERT_NE(PlayerController::Instance(run.h.engine), nullptr);
    EXPECT_EQ(PlayerController::Instance(run.h.engine)->PlayerState(), c.player);
  }
}

TEST(PlayerReplay, EveryStarterLevelIsWonByOneRealShot) {
  // Level 1 is won in the table above; each of the others by one shot up from its hint spot.
  for (int level = 2; level <= 5; ++level) {
    const std::string file = "level" + std::to_string(level) + "_one_shot.replay";
    SCOPED_TRACE(file);
    ReplayRun run;
    run.Play(file, level);
    ASSERT_GE(run.log.size(), 3u);
    EXPECT_EQ(run.log.front().rfind("launch", 0), 0u);
    EXPECT_EQ(run.log[1].rfind("hit reflect", 0), 0u);
    EXPECT_EQ(run.log.back().rfind("judged completed", 0), 0u) << run.log.back();
    ASSERT_NE(IngameManager::Instance(run.h.engine), nullptr);
    EXPECT_EQ(IngameManager::Instance(run.h.engine)->IngameState(),
              Zendrix::IngameState::Ingame_CompletedLevel);
  }
}

}  // namespace

}  // namespace Zendrix
