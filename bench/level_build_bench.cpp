// Cost of building a level and of the frames that follow, with a level of 50 objects that
// all run an action (moving, turning or scaling).
//
// BM_BuildLevel is the build as the game does it once the pools hold the objects: read the
// text, check it, take every object from the pool and set it up. BM_BuildLevelFirstTime adds
// the cloning of every object, as the first level of a scene does. BM_Frame is one frame of
// the standing level, every object in its action; BM_FrameWithProbe adds the ball's probe and
// casts of one flying frame. The allocation counters are heap allocations per iteration.
#include <benchmark/benchmark.h>
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "game/flow/level_construction.h"
#include "game/level/level_json.h"
#include "game/level/pool_manager.h"
#include "game/objects/layers.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/object_templates.h"
#include "platform/physics/collider.h"
#include "tests/support/game/level_world.h"

namespace Zendrix {

namespace {

using platform::Vec3;
using Zendrix::ActionType;
using Zendrix::RotatingType;

constexpr int kReflects = 35;
constexpr int kObstacles = 15;

// Every object on a grid over the playfield, each with an action of its own.
LevelData FiftyMovingObjects() {
  LevelData level;
  level.NumberOfMoves = 3;
  auto action = [](int i) {
    ActionData a;
    a.ActionTime = 0.5f + 0.05f * static_cast<float>(i % 7);
    a.ActionDelay = 0.1f * static_cast<float>(i % 3);
    a.LerpType = static_cast<LerpType>(i % 16);
    switch (i % 4) {
      case 0:
        a.ActionType = ActionType::MOVE;
        break;
      case 1:
        a.ActionType = ActionType::ROTATE;
        a.RotatingType = RotatingType::CONTINUOUS;
        break;
      case 2:
        a.ActionType = ActionType::ROTATE;
        a.RotatingType = RotatingType::REVERSE;
        break;
      default:
        a.ActionType = ActionType::SCALE;
        break;
    }
    a.EndValue = a.ActionType == ActionType::SCALE ? Vec3{1.2f, 1.2f, 1} : Vec3{0, 0, 90};
    return a;
  };
  auto cell = [](int i) {
    return Vec3{-2.4f + 0.8f * static_cast<float>(i % 7), -4.5f + 0.9f * static_cast<float>(i / 7),
                0};
  };
  for (int i = 0; i < kReflects; ++i) {
    ReflectObjectData r;
    r.ReflectObjectID = "Reflect_Object_" + std::to_string(i % 7);
    r.Position = cell(i);
    r.Scale = {0.6f, 0.6f, 1};
    r.HexColor = "3FA7E0";
    r.ActionData = action(i);
    if (r.ActionData.ActionType == ActionType::MOVE)
      r.ActionData.EndValue = r.Position + Vec3{0.3f, 0, 0};
    level.ListReflectObjectData.push_back(r);
  }
  for (int i = 0; i < kObstacles; ++i) {
    ObstacleData o;
    o.ObstacleID = "Obstacle_" + std::to_string(i % 4);
    o.Position = cell(kReflects + i);
    o.Scale = {0.4f, 0.4f, 1};
    o.ActionData = action(i + 1);
    if (o.ActionData.ActionType == ActionType::MOVE)
      o.ActionData.EndValue = o.Position + Vec3{0.3f, 0, 0};
    level.ListObstacleData.push_back(o);
  }
  return level;
}

// The game scene's root, controller, player and hint marker, with the game's pool.
struct Rig {
  level_world::LevelWorld world;
  PoolManager& pool = world.h.engine.CreateObject("Pool").AddComponent<PoolManager>();
  std::string text = WriteLevel(FiftyMovingObjects()).Value();

  Rig() {
    scenes::ObjectTemplates t = scenes::CreateObjectTemplates(world.h.engine);
    pool.listReflectObjectControlPrefab = t.reflectObjects;
    pool.listObstacleControlPrefab = t.obstacles;
    pool.dotPathPrefab = t.dotPath;
  }
  LevelBuildOutcome Build() { return BuildLevelFromText(*world.game, text, 1); }
  // Every object back to the pool, as between two levels of one scene.
  void HandBack() {
    for (auto* r : pool.listReflectObjectControl) r->Object().SetActive(false);
    for (auto* o : pool.listObstacleControl) o->Object().SetActive(false);
    world.game->listReflectObjectControl.clear();
  }
};

void Check(benchmark::State& state, const LevelBuildOutcome& outcome) {
  if (outcome.kind != LevelBuildOutcome::Kind::kBuilt) state.SkipWithError(outcome.reason.c_str());
}

void BM_ReadAndCheckLevel(benchmark::State& state) {
  Rig rig;
  long allocations = 0;
  for (auto _ : state) {
    const long before = testing_support::HeapAllocations();
    platform::Result<LevelData> level = ReadLevel(rig.text);
    benchmark::DoNotOptimize(CheckLevel(level.Value()));
    allocations += testing_support::HeapAllocations() - before;
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = static_cast<double>(rig.text.size());
}
BENCHMARK(BM_ReadAndCheckLevel)->Unit(benchmark::kMicrosecond);

void BM_BuildLevel(benchmark::State& state) {
  Rig rig;
  Check(state, rig.Build());  // the pools make every object once
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.HandBack();
    state.ResumeTiming();
    const long before = testing_support::HeapAllocations();
    LevelBuildOutcome outcome = rig.Build();
    allocations += testing_support::HeapAllocations() - before;
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMicrosecond);

void BM_BuildLevelFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>();
    state.ResumeTiming();
    LevelBuildOutcome outcome = rig->Build();
    state.PauseTiming();
    Check(state, outcome);
    rig.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLevelFirstTime)->Unit(benchmark::kMicrosecond);

void Frames(benchmark::State& state, bool probe) {
  Rig rig;
  Check(state, rig.Build());
  rig.world.h.StepSeconds(2.0f);  // grown in, every action running, buffers warm
  platform::Engine& engine = rig.world.h.engine;
  const platform::LayerMask both = layers::kReflectMask | layers::kObstacleMask;
  long allocations = 0;
  float y = -4.0f;
  for (auto _ : state) {
    const long before = testing_support::HeapAllocations();
    engine.Step(testing_support::Harness::kStep);
    if (probe) {
      y = y > 4.0f ? -4.0f : y + 0.25f;
      benchmark::DoNotOptimize(platform::Physics::OverlapCircle(engine, {0.1f, y}, 0.225f, both));
      benchmark::DoNotOptimize(
          platform::Physics::CircleCast(engine, {0.1f, y - 0.25f}, 0.225f, {0, 1}, 1, both));
    }
    allocations += testing_support::HeapAllocations() - before;
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Frame(benchmark::State& state) {
  Frames(state, false);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithProbe(benchmark::State& state) {
  Frames(state, true);
}
BENCHMARK(BM_FrameWithProbe)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace Zendrix

BENCHMARK_MAIN();
