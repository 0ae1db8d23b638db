// The player's cost in play: whole attempts on a level of 50 objects, headless, with no drawing.
// Each frame runs the game's logic as it is: the engine's steps, the player's input and flight
// with its queries, the level objects' actions and the routines of every hit.
//
// BM_HarnessAttempt steps shot after shot (press, drag, release, flight, the wait for the next
// shot) in the test harness's player world, not through the game's scenes and views (those are
// bench/attempt_bench.cpp's), and reports frames per second, the share of frames in flight and the heap allocations per
// frame in flight, which must be zero once warmed up. The frame in which the ball leaves the
// screen is counted apart: judging the shot is the game state controller's work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "tests/support/allocation_counter.h"
#include "tests/support/game/player_world.h"

namespace Zendrix {

namespace {

using platform::Vec2;
using platform::Vec3;
using player_world::LevelObject;
using player_world::World;
using Zendrix::ActionType;

// Plays nothing and keeps nothing: the sound service's calls cost no allocation here.
class NullAudio final : public platform::AudioBackend {
 public:
  void Apply(const platform::AudioSource&, platform::AudioCall,
             const platform::AudioClipPtr&) override {}
  bool IsSounding(const platform::AudioSource&) const override { return false; }
  std::string_view Name() const override { return "null"; }
};

// 30 reflect objects and 20 obstacles on a 5 x 10 grid over the screen, turned every which
// way, a third of them moving, turning or scaling.
player_world::TestLevel FiftyObjects() {
  player_world::TestLevel level;
  level.moves = 1 << 30;  // the attempt never runs out
  level.percent = -1;     // and never completes: every shot is followed by another
  for (int i = 0; i < 50; ++i) {
    const int column = i % 5, row = i / 5;
    const Vec2 at{-2.0f + static_cast<float>(column), -3.0f + 0.7f * static_cast<float>(row)};
    const float angle = static_cast<float>((i * 37) % 180);
    LevelObject o = i % 5 < 3 ? player_world::Reflect(at, {0.5f, 0.15f}, angle)
                              : player_world::Obstacle(at, {0.5f, 0.15f}, angle);
    switch (i % 6) {
      case 0:
        o.action.ActionType = ActionType::MOVE;
        o.action.EndValue = Vec3{at.x + 0.3f, at.y, 0.0f};
        break;
      case 1:
        o.action.ActionType = ActionType::ROTATE;
        o.action.RotatingType = Zendrix::RotatingType::CONTINUOUS;
        o.action.EndValue = Vec3{0.0f, 0.0f, 90.0f};
        break;
      case 2:
        o.action.ActionType = ActionType::SCALE;
        o.action.EndValue = Vec3{1.3f, 1.3f, 1.0f};
        break;
      default:
        o.action.ActionType = ActionType::NONE;
        break;
    }
    o.action.ActionTime = 1.0f;
    level.objects.push_back(o);
  }
  return level;
}

// Plays shot after shot: presses along the bottom row, aims up at a spread of angles.
class Shooter {
 public:
  explicit Shooter(World& w) : w_(w) {}

  enum class Phase { kAiming, kFlying, kLeaving, kWaiting };

  /// Queues this frame's input; says what the frame is for.
  Phase Prepare() {
    PlayerController& p = *w_.player;
    if (p.IsOutOfTheScreen()) return Phase::kWaiting;
    if (p.IsMoving()) return Phase::kFlying;
    const Vec2 from{-2.0f + 0.5f * static_cast<float>(shot_ % 9), -4.5f};
    const float angle = 1.05f + 0.13f * static_cast<float>(shot_ % 8);
    const Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)};
    if (!p.IsMovable()) {
      // A press that found its spot taken moves on to the next spot.
      if (step_ == -1) ++shot_;
      w_.h.Press(from);
      step_ = -1;
    } else if (++step_ == 0) {
      w_.h.Drag(to);
    } else {
      w_.h.Release(to);
      ++shot_;
    }
    return Phase::kAiming;
  }

  /// Runs the frame; kLeaving when the ball left the screen in it.
  Phase Step(Phase phase) {
    const bool wasOut = w_.player->IsOutOfTheScreen();
    w_.h.Step();
    if (!wasOut && w_.player->IsOutOfTheScreen()) return Phase::kLeaving;
    // The release's frame already flies.
    if (phase == Phase::kAiming && w_.player->IsMoving()) return Phase::kFlying;
    return phase;
  }

  int Shots() const { return shot_; }

 private:
  World& w_;
  int shot_ = 0;
  int step_ = 0;  // -1 after a press, then 0 after the drag
};

void BM_HarnessAttempt(benchmark::State& state) {
  World w({.record = false, .audio = std::make_shared<NullAudio>()});
  w.level = FiftyObjects();
  w.Start();
  Shooter shooter(w);
  // Warm up: enough shots that every pool (dots, routine frames, event lists) has its size.
  for (int i = 0; i < 5000; ++i) shooter.Step(shooter.Prepare());

  int64_t frames = 0, flying = 0, flightAllocations = 0, leaving = 0, leavingAllocations = 0;
  int64_t hits = 0;
  platform::Subscription countHits =
      GameTrace::Hit(w.h.engine).Subscribe([&hits](const HitTrace&) { ++hits; });
  const int shotsBefore = shooter.Shots();
  for (auto _ : state) {
    const Shooter::Phase phase = shooter.Prepare();
    const int64_t before = testing_support::HeapAllocations();
    const Shooter::Phase ran = shooter.Step(phase);
    const int64_t made = testing_support::HeapAllocations() - before;
    ++frames;
    if (ran == Shooter::Phase::kFlying) {
      ++flying;
      flightAllocations += made;
    } else if (ran == Shooter::Phase::kLeaving) {
      ++leaving;
      leavingAllocations += made;
    }
  }
  state.SetItemsProcessed(frames);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["flight_share"] = static_cast<double>(flying) / static_cast<double>(frames);
  state.counters["allocs_per_flight_frame"] =
      flying ? static_cast<double>(flightAllocations) / static_cast<double>(flying) : 0.0;
  state.counters["allocs_per_leaving_frame"] =
      leaving ? static_cast<double>(leavingAllocations) / static_cast<double>(leaving) : 0.0;
  const int shots = shooter.Shots() - shotsBefore;
  state.counters["shots"] = shots;
  state.counters["hits_per_shot"] = shots ? static_cast<double>(hits) / shots : 0.0;
}
BENCHMARK(BM_HarnessAttempt);

// Only the frames in the air, each timed by itself; the other frames run between, untimed.
void BM_FlightFrame(benchmark::State& state) {
  World w({.record = false, .audio = std::make_shared<NullAudio>()});
  w.level = FiftyObjects();
  w.Start();
  Shooter shooter(w);
  for (int i = 0; i < 5000; ++i) shooter.Step(shooter.Prepare());

  int64_t frames = 0, allocations = 0;
  for (auto _ : state) {
    Shooter::Phase phase = shooter.Prepare();
    while (phase != Shooter::Phase::kFlying) {
      shooter.Step(phase);
      phase = shooter.Prepare();
    }
    const int64_t before = testing_support::HeapAllocations();
    const auto start = std::chrono::steady_clock::now();
    const Shooter::Phase ran = shooter.Step(phase);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (ran == Shooter::Phase::kFlying) allocations += testing_support::HeapAllocations() - before;
    ++frames;
  }
  state.SetItemsProcessed(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FlightFrame)->UseManualTime();

}  // namespace

}  // namespace Zendrix

BENCHMARK_MAIN();
