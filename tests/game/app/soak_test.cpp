// A short soak: a few hundred random replays over every shipped level, each a headless run of
// a bounded number of frames. Drags, taps, presses at frame 0, the back key, and positions from
// the screen out to 1e30 and the largest float: every run must end within its frames, write a
// well-formed log and never fail (the sanitizers of the asan build watch the rest).
// --gtest_random_seed=N plays another set of replays; a failure names the seed and the replay.
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/headless_game.h"
#include "game/app/replay.h"
#include "game/flow/level_construction.h"
#include "platform/resources/resources.h"

namespace Zendrix {

namespace {

using Kind = platform::PointerEvent::Kind;

constexpr int kReplays = 300;
constexpr long long kFramesEach = 360;

// A coordinate as a hostile replay would give it: mostly on screen, sometimes far off.
float Coordinate(std::mt19937& random, float half) {
  static constexpr float kFar[] = {1e7f, 1e30f, 3.4028235e38f};
  const int pick = static_cast<int>(random() % 10);
  if (pick < 7) return std::uniform_real_distribution<float>(-half, half)(random);
  const float far = kFar[random() % 3];
  return random() % 2 ? far : -far;
}

std::vector<app::ReplayEvent> RandomReplay(std::mt19937& random) {
  std::vector<app::ReplayEvent> events;
  uint64_t frame = random() % 3 == 0 ? 0 : random() % 90;
  auto at = [&] { return platform::Vec2{Coordinate(random, 3.0f), Coordinate(random, 5.5f)}; };
  const int gestures = 1 + static_cast<int>(random() % 6);
  for (int g = 0; g < gestures; ++g) {
    app::ReplayEvent down{.frame = frame, .kind = Kind::kDown, .world = at()};
    events.push_back(down);
    switch (random() % 4) {
      case 0:  // a tap: up in the same frame or the next
        events.push_back({.frame = frame + random() % 2, .kind = Kind::kUp, .world = down.world});
        break;
      case 1:  // a press never let go until the next gesture's press
        break;
      case 2:  // the back key in the middle of things
        events.push_back({.frame = frame + 1, .back = true});
        events.push_back({.frame = frame + 2, .kind = Kind::kUp, .world = at()});
        break;
      default: {  // a drag
        const int moves = 1 + static_cast<int>(random() % 8);
        for (int m = 0; m < moves; ++m) {
          events.push_back({.frame = frame + 1 + m, .kind = Kind::kMove, .world = at()});
        }
        events.push_back({.frame = frame + 1 + moves, .kind = Kind::kUp, .world = at()});
      }
    }
    frame = events.back().frame + random() % 80;
  }
  return events;
}

std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  auto names = platform::ListFolder(kLevelsFolder);
  EXPECT_TRUE(names.Ok()) << names.Error();
  for (const std::string& name : names.Ok() ? names.Value() : std::vector<std::string>{}) {
    int n = 0;
    const char* first = name.data() + kLevelsFolder.size() + 1;
    auto [end, error] = std::from_chars(first, name.data() + name.size(), n);
    if (error == std::errc() && end == name.data() + name.size()) levels.push_back(n);
  }
  return levels;
}

std::string AsText(const std::vector<app::ReplayEvent>& events) {
  std::string text;
  for (const app::ReplayEvent& e : events) text += app::FormatReplayLine(e) + "\n";
  return text;
}

}  // namespace

TEST(Soak, RandomReplaysOnEveryShippedLevelEndCleanly) {
  const std::vector<int> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 5u);
  // A fixed seed, so a failure comes back on every run; --gtest_random_seed=N tries others.
  const int flagSeed = GTEST_FLAG_GET(random_seed);
  const int seed = flagSeed != 0 ? flagSeed : 20261224;
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(static_cast<unsigned>(seed));
  static const char* kAds[] = {"off", "ready", "never"};
  int launches = 0, farRefusals = 0;
  for (int r = 0; r < kReplays; ++r) {
    app::LaunchOptions options;
    options.headless = true;
    options.prefs = "memory";
    options.level = levels[static_cast<size_t>(r) % levels.size()];
    options.frames = kFramesEach;
    options.ads = kAds[random() % 3];
    std::vector<app::ReplayEvent> input = RandomReplay(random);
    // What the replay reader makes of the replay is what runs: the text form is the one kept.
    auto parsed = app::ParseReplay(AsText(input));
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    SCOPED_TRACE("replay " + std::to_string(r) + " on level " + std::to_string(options.level) +
                 ":\n" + AsText(input));

    std::ostringstream log;
    auto settings = app::SceneSettingsFor(options);
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    app::HeadlessGame game(options, settings.Value(), app::StartSceneFor(options), parsed.Value(),
                           log);
    long long frames = 0;
    while (game.Step()) ASSERT_LE(++frames, kFramesEach);
    EXPECT_EQ(game.Status(), 0);

    std::istringstream lines(log.str());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      ASSERT_TRUE(line.rfind("{\"frame\":", 0) == 0 && line.back() == '}') << line;
      // Every number that the log writes of a shot is finite.
      ASSERT_EQ(line.find(":null"), std::string::npos) << line;
      if (line.find("\"event\":\"launch\"") != std::string::npos) ++launches;
      if (line.find("\"event\":\"place_refused\"") != std::string::npos &&
          line.find("e+") != std::string::npos)
        ++farRefusals;
    }
    EXPECT_GT(count, 0);
  }
  // The soak plays shots, and presses far off the screen, which never place the ball.
  EXPECT_GT(launches, kReplays / 6);
  EXPECT_GT(farRefusals, 0);
}

}  // namespace Zendrix
