// Reading and writing a level text of 50 objects, the size of a busy level.
#include <benchmark/benchmark.h>

#include <string>

#include "game/level/level_json.h"

namespace Zendrix {

namespace {

// Builds one fixed level in memory, then times parsing its text and producing that text as two
// separate benchmarks. Both start from the same level, so their times describe the same content.
// Setup stays ahead of each timed loop, leaving only the conversion itself to be measured.
LevelData BusyLevel() {
  LevelData level;
  level.LevelNumber = 42;
  level.HintData.Position = {1.2345678f, -3.25f, 0.0f};
  level.HintData.Angles = {0.0f, 0.0f, 123.45f};
  for (int i = 0; i < 50; ++i) {
    float f = static_cast<float>(i);
    // Positions step evenly from (-2.5, 4.0) at i = 0 to about (2.4, -4.33) at i = 49.
    platform::Vec3 position{-2.5f + 0.1f * f, 4.0f - 0.17f * f, 0.0f};
    platform::Vec3 angles{0.0f, 0.0f, 7.3f * f};
    platform::Vec3 scale{0.75f + 0.01f * f, 0.75f + 0.01f * f, 1.0f};
    ActionData action;
    // The remainders cycle at different lengths to mix the enum values: i = 6 gives action 2,
    // rotation 0 and lerp 6.
    action.ActionType = static_cast<Zendrix::ActionType>(i % 4);
    action.RotatingType = static_cast<Zendrix::RotatingType>(i % 2);
    action.EndValue = {position.x + 1.5f, position.y - 0.5f, 0.0f};
    action.ActionTime = 1.0f + 0.05f * f;
    action.ActionDelay = 0.25f;
    action.LerpType = static_cast<LerpType>(i % 16);
    // Indices 0 to 34 make 35 reflect objects, and 35 to 49 make 15 obstacles.
    if (i < 35) {
      level.ListReflectObjectData.push_back({.ReflectObjectID = "ReflectCircle",
                                             .Position = position,
                                             .Angles = angles,
                                             .Scale = scale,
                                             .HexColor = "FF8000",
                                             .ActionData = action});
    } else {
      level.ListObstacleData.push_back({.ObstacleID = "ObstacleWall",
                                        .Position = position,
                                        .Angles = angles,
                                        .Scale = scale,
                                        .ActionData = action});
    }
  }
  return level;
}

void BM_ReadLevel(benchmark::State& state) {
  const std::string text = WriteLevel(BusyLevel()).Value();
  for (auto _ : state) {
    // The result is destroyed at the end of each pass, so freeing the level is timed too.
    platform::Result<LevelData> level = ReadLevel(text);
    benchmark::DoNotOptimize(level);
  }
  // Total bytes are known only after the loop: 1000 passes over 8000 bytes would count 8,000,000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadLevel);

void BM_WriteLevel(benchmark::State& state) {
  const LevelData level = BusyLevel();
  for (auto _ : state) {
    platform::Result<std::string> text = WriteLevel(level);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteLevel);

}  // namespace

}  // namespace Zendrix

BENCHMARK_MAIN();
