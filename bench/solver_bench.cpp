// Shots the solver plays per second on one core: a ShotEngine on a level of the pack, one shot
// after another from a grid of placements and directions, as a solving thread plays them. The
// engine's building and its rebuilds (after 45 s of game time and after a trapped ball, as the
// solver does them) are timed with the shots. The figure is items_per_second, and it counts
// only the shots whose ball was placed and launched: a press on an object places nothing and
// costs next to nothing, and `unplaced_share` says how many of those the grid made.
//
// Run from the project folder: build-release/bin/solver_bench [--benchmark_filter=...]
// BANTOVELLE_BENCH_LEVEL=FILE picks another level (default: the pack's level 40).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "platform/files/files.h"
#include "tools/solver/shot_engine.h"

namespace Zendrix {

namespace {

std::string BenchLevel() {
  const char* chosen = std::getenv("BANTOVELLE_BENCH_LEVEL");
  const std::string file = chosen ? chosen : "Assets/_Bantovelle/Resources/Levels/40.json";
  auto text = platform::ReadTextFile(file, {"a level file", 1 << 20});
  if (!text) {
    text = platform::ReadTextFile("Assets/_Bantovelle/Resources/Levels/1.json", {"a level file", 1 << 20});
  }
  auto endless = solver::EndlessLevelText(text ? text.Value() : std::string("{}"));
  return endless ? endless.Value() : std::string("{}");
}

void BM_ShotsPerSecond(benchmark::State& state) {
  const std::string level = BenchLevel();
  const scenes::SceneSettings base;
  std::unique_ptr<solver::ShotEngine> engine;
  long long shots = 0;
  long long placed = 0;
  long long rebuilds = 0;
  long long i = 0;
  for (auto _ : state) {
    if (!engine || engine->Frame() > 60LL * 45) {
      engine = std::make_unique<solver::ShotEngine>(level, base);
      engine->WaitUntilReady();
      for (int f = 0; f < 40; ++f) engine->Idle();
      ++rebuilds;
    }
    engine->WaitUntilReady();
    const float x = -2.5f + 0.5f * static_cast<float>(i % 11);
    const float y = -4.7f + 0.5f * static_cast<float>((i / 11) % 18);
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i % 24) / 24.0f;
    ++i;
    const solver::ShotOutcome outcome = engine->Fire({{x, y}, angle, engine->Frame()});
    ++shots;
    if (outcome.kind != solver::ShotOutcome::Kind::kNotPlaced) ++placed;
    if (outcome.kind == solver::ShotOutcome::Kind::kTrapped) engine.reset();
  }
  state.SetItemsProcessed(placed);
  state.counters["unplaced_share"] = shots ? static_cast<double>(shots - placed) / shots : 0.0;
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
}
BENCHMARK(BM_ShotsPerSecond)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

}  // namespace Zendrix

BENCHMARK_MAIN();
