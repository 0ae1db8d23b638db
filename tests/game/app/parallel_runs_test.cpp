// Several headless runs in one process: each has its engine, and each logs byte for byte what
// it logs alone, whether the runs are stepped in turn on one thread or run on threads of their
// own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/headless_game.h"
#include "game/app/replay.h"
#include "game/flow/ingame_manager.h"
#include "game/objects/score_script.h"
#include "game/services/preference_keys.h"
#include "game/services/services_manager.h"
#include "game/views/view_manager.h"
#include "platform/files/files.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"

namespace Zendrix {

namespace {

namespace fs = std::filesystem;

// One run: the command line it stands for, and the saved level its store starts with (0: none).
struct RunSetup {
  std::string name;
  app::LaunchOptions options;
  int savedLevel = 0;
};

fs::path Replays() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return fs::path(source ? source : ".") / "tests" / "fixtures" / "replays";
}

RunSetup MakeRun(std::string name, int level, std::string replay,
                 std::optional<long long> frames = {}, std::string ads = "") {
  RunSetup s;
  s.name = std::move(name);
  s.options.headless = true;
  s.options.prefs = "memory";
  s.options.level = level;
  if (!replay.empty()) s.options.replayFile = (Replays() / replay).string();
  s.options.frames = frames;
  s.options.ads = std::move(ads);
  return s;
}

std::vector<app::ReplayEvent> Input(const RunSetup& s) {
  if (s.options.replayFile.empty()) return {};
  auto text = platform::ReadTextFile(s.options.replayFile, app::kReplayFileLimit);
  EXPECT_TRUE(text.Ok()) << text.Error();
  auto parsed = app::ParseReplay(text.Ok() ? text.Value() : "");
  EXPECT_TRUE(parsed.Ok()) << s.name;
  return parsed.Ok() ? parsed.Value() : std::vector<app::ReplayEvent>{};
}

// The five starter levels the fixture replays were recorded on.
fs::path StarterLevels() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return fs::path(source ? source : ".") / "tests" / "fixtures" / "starter";
}

// A run set up as the game's command line sets it up (on the starter levels, as with
// --resources tests/fixtures/starter), its log kept in `out`.
class GameRun {
 public:
  GameRun(const RunSetup& setup, std::ostringstream& out)
      : game_(setup.options, app::SceneSettingsFor(setup.options).Value(),
              app::StartSceneFor(setup.options), Input(setup), out) {
    platform::SetResourceRoot(game_.GetEngine(), StarterLevels());
    if (setup.savedLevel > 0) {
      (void)platform::Preferences::Of(game_.GetEngine())
          .SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, setup.savedLevel);
    }
  }
  app::HeadlessGame& Game() { return game_; }

 private:
  app::HeadlessGame game_;
};

std::string Alone(const RunSetup& setup) {
  std::ostringstream out;
  GameRun(setup, out).Game().Run();
  return out.str();
}

// Every starter level with its fixture replays, a level with another one's shot, and the home
// screen played by button name.
std::vector<RunSetup> EightRuns() {
  return {
      MakeRun("level 1, bank then complete", 1, "level1_bank_then_complete.replay"),
      MakeRun("level 1, three misses", 1, "level1_three_misses.replay", {}, "never"),
      MakeRun("level 2, one shot", 2, "level2_one_shot.replay"),
      MakeRun("level 3, one shot", 3, "level3_one_shot.replay"),
      MakeRun("level 4, one shot", 4, "level4_one_shot.replay"),
      MakeRun("level 5, one shot", 5, "level5_one_shot.replay"),
      MakeRun("level 2 with level 5's shot", 2, "level5_one_shot.replay", 600),
      MakeRun("home screen, the links clicked", 0, "home_links.replay", 240),
  };
}

TEST(ParallelRuns, EightEnginesOnEightThreadsLogWhatEachLogsAlone) {
  const std::vector<RunSetup> runs = EightRuns();
  std::vector<std::string> alone;
  for (const RunSetup& r : runs) alone.push_back(Alone(r));

  std::vector<std::string> together(runs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i) {
    threads.emplace_back([&runs, &together, i] { together[i] = Alone(runs[i]); });
  }
  for (std::thread& t : threads) t.join();

  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].name);
    EXPECT_EQ(together[i], alone[i]);
  }
  // The runs did play: every fixture's attempt was judged, and the logs tell the runs apart.
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NE(alone[i].find("\"event\":\"judged\""), std::string::npos) << runs[i].name;
  }
  EXPECT_NE(alone[0], alone[1]);
}

TEST(ParallelRuns, TwoEnginesSteppedInTurnOnOneThreadKeepTheirOwnEverything) {
  // Both start in the game scene on their saved level, one level apart.
  RunSetup first = MakeRun("saved level 1", 0, "level1_bank_then_complete.replay");
  first.options.scene = "Ingame";
  first.savedLevel = 1;
  RunSetup second = MakeRun("saved level 3", 0, "level3_one_shot.replay");
  second.options.scene = "Ingame";
  second.savedLevel = 3;

  std::ostringstream outA, outB;
  GameRun a(first, outA), b(second, outB);
  platform::Engine& ea = a.Game().GetEngine();
  platform::Engine& eb = b.Game().GetEngine();
  int statesA = 0, statesB = 0;
  platform::Subscription countA = IngameManager::GameStateChanged(ea).Subscribe(
      [&statesA](Zendrix::IngameState) { ++statesA; });
  platform::Subscription countB = IngameManager::GameStateChanged(eb).Subscribe(
      [&statesB](Zendrix::IngameState) { ++statesB; });

  bool runningA = true, runningB = true;
  while (runningA || runningB) {
    if (runningA) runningA = a.Game().Step();
    if (runningB) runningB = b.Game().Step();
    if (!runningA || !runningB) continue;
    // Each engine's single instances are its own, and the other's claims never destroyed them.
    ASSERT_NE(ViewManager::Instance(ea), nullptr);
    ASSERT_NE(ViewManager::Instance(eb), nullptr);
    ASSERT_NE(ViewManager::Instance(ea), ViewManager::Instance(eb));
    ASSERT_FALSE(ViewManager::Instance(ea)->Object().IsDestroyed());
    ASSERT_NE(Zendrix::ServicesManager::Instance(ea), Zendrix::ServicesManager::Instance(eb));
    ASSERT_FALSE(Zendrix::ServicesManager::Instance(eb)->Object().IsDestroyed());
  }

  EXPECT_EQ(outA.str(), Alone(first));
  EXPECT_EQ(outB.str(), Alone(second));
  // Each completed its own saved level, and moved only its own store on.
  const auto kSaved = Zendrix::PreferenceKeys::SAVED_LEVEL_PPK;
  EXPECT_EQ(platform::Preferences::Of(ea).GetInt(kSaved), 2);
  EXPECT_EQ(platform::Preferences::Of(eb).GetInt(kSaved), 4);
  // Each score counts its own hits (ten a reflect object), each subscriber its own states.
  auto count = [](const std::string& log, const std::string& text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  const std::string reflectHit = "\"event\":\"hit\",\"kind\":\"reflect\"";
  EXPECT_EQ(ScoreScript::scoreValue(ea), 10 * static_cast<int>(count(outA.str(), reflectHit)));
  EXPECT_EQ(ScoreScript::scoreValue(eb), 10 * static_cast<int>(count(outB.str(), reflectHit)));
  EXPECT_GT(ScoreScript::scoreValue(ea), 0);
  EXPECT_EQ(statesA, static_cast<int>(count(outA.str(), "\"event\":\"state\"")));
  EXPECT_EQ(statesB, static_cast<int>(count(outB.str(), "\"event\":\"state\"")));
}

}  // namespace

}  // namespace Zendrix
