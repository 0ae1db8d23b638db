// Cost of the collision queries the ball makes each frame, against level-sized
// and much larger sets of colliders, still or all moving.
//
// The figure that matters is BM_Frame: move every moving collider, then one
// probe overlap and two casts, as one frame of flight does.
#include <benchmark/benchmark.h>
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "platform/physics/collision_world.h"

namespace {

using platform::ColliderDef;
using platform::ColliderId;
using platform::ColliderPose;
using platform::ColliderShape;
using platform::CollisionWorld;
using platform::Vec2;

constexpr int kReflectLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr platform::LayerMask kReflectMask = 1u << kReflectLayer;
constexpr platform::LayerMask kObstacleMask = 1u << kObstacleLayer;
constexpr int kFrames = 120;  // poses and ball positions are precomputed for two seconds
constexpr float kBallRadius = 0.2f;

// A level's worth of mixed colliders over the screen (x +-2.8, y +-5), more
// of them packed closer for the large counts, with a precomputed path each.
struct Level {
  CollisionWorld world;
  std::vector<ColliderId> ids;
  std::vector<ColliderPose> poses;  // kFrames per collider
  std::vector<Vec2> ball, dir;      // kFrames

  Level(int count, bool turning) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-1, 1);
    // Keep the density of a real level as the count grows.
    float spread = std::sqrt(count / 50.0f);
    float size = 0.35f;
    for (int i = 0; i < count; ++i) {
      ColliderDef def;
      switch (i % 4) {
        case 0:
          def.shape = ColliderShape::Box({size * 2, size});
          break;
        case 1:
          def.shape = ColliderShape::Circle(size * 0.5f);
          break;
        case 2:
          def.shape = ColliderShape::Capsule({size * 0.5f, size * 1.5f},
                                             platform::CapsuleDirection::kVertical);
          break;
        case 3:
          def.shape = ColliderShape::Polygon({{0, 0}, {size, 0}, {0, size}});
          break;
      }
      def.layer = i % 2 ? kObstacleLayer : kReflectLayer;
      // Back and forth over two units in two seconds, as a level's moving
      // objects do, and a quarter turn a second when turning.
      Vec2 home{2.8f * spread * u(rng), 5.0f * spread * u(rng)};
      Vec2 way = Vec2{u(rng), u(rng)}.Normalized();
      float phase = 3.14f * u(rng), angle = 180 * u(rng);
      for (int f = 0; f < kFrames; ++f) {
        float a = phase + f * (6.2831853f / kFrames);
        ColliderPose p{.position = home + way * std::sin(a),
                       .rotation = turning ? angle + f * 1.5f : angle};
        poses.push_back(p);
      }
      def.pose = poses[static_cast<size_t>(i) * kFrames];
      ids.push_back(world.Add(def));
    }
    for (int f = 0; f < kFrames; ++f) {
      ball.push_back({2.5f * u(rng), 4.5f * u(rng)});
      dir.push_back(Vec2{u(rng), u(rng)}.Normalized());
    }
  }

  void Move(int frame) {
    for (size_t i = 0; i < ids.size(); ++i) world.SetPose(ids[i], poses[i * kFrames + frame]);
  }

  // One frame of flight: the probe, then both casts (always, the worst case).
  int Query(int frame) const {
    Vec2 p = ball[frame], d = dir[frame];
    int found = 0;
    found += world.OverlapCircle(p + d * 0.1f, kBallRadius, kReflectMask | kObstacleMask) ? 1 : 0;
    Vec2 o = p - d * 0.25f;
    found += world.CircleCast(o, kBallRadius, d, 1.0f, kObstacleMask) ? 1 : 0;
    found += world.CircleCast(o, kBallRadius, d, 1.0f, kReflectMask) ? 1 : 0;
    return found;
  }
};

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(testing_support::HeapAllocations() - before) /
                         static_cast<double>(state.iterations()));
}

void BM_Overlap(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), false);
  int f = 0;
  long before = testing_support::HeapAllocations();
  for (auto _ : state) {
    Vec2 p = level.ball[f] + level.dir[f] * 0.1f;
    benchmark::DoNotOptimize(level.world.OverlapCircle(p, kBallRadius));
    f = (f + 1) % kFrames;
  }
  CountAllocations(state, before);
}

void BM_Cast(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), false);
  int f = 0;
  long before = testing_support::HeapAllocations();
  for (auto _ : state) {
    Vec2 o = level.ball[f] - level.dir[f] * 0.25f;
    benchmark::DoNotOptimize(level.world.CircleCast(o, kBallRadius, level.dir[f], 1.0f));
    f = (f + 1) % kFrames;
  }
  CountAllocations(state, before);
}

// Moving every collider and nothing else.
void BM_Sync(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), state.range(1) != 0);
  int f = 0;
  long before = testing_support::HeapAllocations();
  for (auto _ : state) {
    level.Move(f);
    f = (f + 1) % kFrames;
  }
  CountAllocations(state, before);
}

// Args: collider count, every collider moves (0/1), they also turn (0/1).
void BM_Frame(benchmark::State& state) {
  bool moving = state.range(1) != 0;
  Level level(static_cast<int>(state.range(0)), state.range(2) != 0);
  if (moving) {
    for (int f = 0; f < kFrames; ++f) level.Move(f);  // let the broad phase settle
  }
  int f = 0;
  long before = testing_support::HeapAllocations();
  for (auto _ : state) {
    if (moving) level.Move(f);
    benchmark::DoNotOptimize(level.Query(f));
    f = (f + 1) % kFrames;
  }
  CountAllocations(state, before);
}

BENCHMARK(BM_Overlap)->Arg(10)->Arg(50)->Arg(100)->Arg(1000);
BENCHMARK(BM_Cast)->Arg(10)->Arg(50)->Arg(100)->Arg(1000);
BENCHMARK(BM_Sync)->ArgsProduct({{10, 50, 100, 1000}, {0, 1}});
BENCHMARK(BM_Frame)
    ->ArgNames({"colliders", "moving", "turning"})
    ->Args({10, 0, 0})
    ->Args({50, 0, 0})
    ->Args({100, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({10, 1, 0})
    ->Args({50, 1, 0})
    ->Args({50, 1, 1})
    ->Args({100, 1, 0})
    ->Args({100, 1, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 1});

}  // namespace

BENCHMARK_MAIN();
