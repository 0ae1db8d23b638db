// Whole attempts as the game plays them headless: each one a run of `bantovelle --headless
// --level N --replay Assets/_Bantovelle/Solutions/N.replay` in this process, through the real
// scenes and views, from the "Ingame" scene's building to the judged shot, the completed
// level's saved progress and screenshot, the end-game view and the second after it. Only the
// program's own start (loading the libraries, reading the options) is left out.
//
// BM_PackAttempt plays the pack's stored shots in turn, levels 1 to 60, and reports the frames
// per second (items_per_second) and the attempts per second. The event log goes nowhere.
//
// Run from the project folder: build-release/bin/attempt_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/headless_game.h"
#include "game/app/replay.h"
#include "platform/files/files.h"

namespace Zendrix {
namespace {

constexpr int kPackLevels = 60;

// An output stream that throws away what it is given.
class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct PackAttempt {
  app::LaunchOptions options;
  scenes::SceneSettings settings;
  std::vector<app::ReplayEvent> input;
};

std::vector<PackAttempt> PackAttempts() {
  std::vector<PackAttempt> attempts;
  for (int n = 1; n <= kPackLevels; ++n) {
    app::LaunchOptions o;
    o.headless = true;
    o.level = n;
    o.replayFile = "Assets/_Bantovelle/Solutions/" + std::to_string(n) + ".replay";
    auto text = platform::ReadTextFile(o.replayFile, app::kReplayFileLimit);
    if (!text) continue;
    auto input = app::ParseReplay(text.Value());
    auto settings = app::SceneSettingsFor(o);
    if (!input || !settings) continue;
    attempts.push_back({o, settings.Value(), input.Value()});
  }
  return attempts;
}

void BM_PackAttempt(benchmark::State& state) {
  // The saved progress and the screenshot go where they would go, in a data folder of its own
  // (set once: the benchmark runs this more than once).
  static const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "bantovelle-attempt-bench";
  static const platform::Result<void> set = [] {
    std::filesystem::create_directories(data);
    return platform::SetDataFolderOverride(data);
  }();
  if (!set) {
    state.SkipWithError(set.Error().c_str());
    return;
  }
  const std::vector<PackAttempt> attempts = PackAttempts();
  if (attempts.empty()) {
    state.SkipWithError("no stored shots: run from the project folder");
    return;
  }
  Discard discard;
  std::ostream out(&discard);
  long long frames = 0, runs = 0, failed = 0;
  size_t next = 0;
  for (auto _ : state) {
    const PackAttempt& a = attempts[next];
    next = (next + 1) % attempts.size();
    app::HeadlessGame game(a.options, a.settings, scenes::kIngame, a.input, out);
    long long f = 0;
    while (game.Step()) ++f;
    frames += f;
    ++runs;
    if (game.Status() != 0) ++failed;
  }
  state.SetItemsProcessed(frames);
  state.counters["attempts_per_s"] =
      benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
  state.counters["frames_per_attempt"] = runs ? static_cast<double>(frames) / runs : 0.0;
  if (failed) state.SkipWithError("an attempt failed");
}
BENCHMARK(BM_PackAttempt)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace Zendrix

BENCHMARK_MAIN();
