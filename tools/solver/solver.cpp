#include "tools/solver/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <numbers>
#include <numeric>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <thread>

#include "game/app/headless_game.h"
#include "game/app/launch_options.h"
#include "game/flow/ingame_manager.h"
#include "game/level/level_json.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/render/camera.h"

namespace Zendrix::solver {
namespace {

using platform::Vec2;

// The screen is 5.625 × 10 world units round the origin. Placements keep a ball's width from
// the sides and stay below the top bar of buttons.
constexpr float kHalfWidth = platform::kHalfViewWidth;
constexpr float kMarginX = 0.3f;
constexpr float kBottomY = -4.7f;
constexpr float kTopY = 3.9f;
// Frames after the ball is first ready before the search launches: the objects have grown in
// and their actions run, so the level repeats with its cycle from here on.
constexpr long long kSettleFrames = 40;
// The longest action cycle looked for, and how many frames must repeat to count as one.
constexpr int kMaxCycleFrames = 1800;
constexpr int kCycleWindow = 90;
// Winning shots tried on a fresh run before the level is reported as not won.
constexpr size_t kMaxVerified = 24;

// One sampled or refined shot and what became of it.
struct Trial {
  Vec2 at;
  float angle = 0.0f;
  // For refinement: the launch moment to keep, as a frame modulo the cycle; -1 for any.
  int phase = -1;
  int cell = -1;
  ShotOutcome outcome;
  long long launchedAt = 0;
};

// Writes nothing anywhere: the verification runs' event log.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The level's objects' poses, one row of floats a frame, to find the cycle.
std::vector<float> PoseRow(platform::Engine& engine, const std::vector<TimedActions*>& objects) {
  std::vector<float> row;
  row.reserve(objects.size() * 6);
  for (TimedActions* o : objects) {
    const platform::Transform& t = o->GetTransform();
    const platform::Vec3 p = t.Position();
    const float turn = t.EulerAngles().z * std::numbers::pi_v<float> / 180.0f;
    const platform::Vec3 s = t.LocalScale();
    row.insert(row.end(), {p.x, p.y, std::cos(turn), std::sin(turn), s.x, s.y});
  }
  (void)engine;
  return row;
}

// Frames after which the level's objects all stand as they stood: each object's own period
// (the smallest shift whose poses repeat over a window), and the least common multiple of them.
// An object with no period within kMaxCycleFrames, or a multiple beyond it, gives
// kMaxCycleFrames: launch moments are then spread over that long, and the proof on a fresh run
// decides. `engine` stands just after the settle frames.
int FindCycle(ShotEngine& engine) {
  platform::Engine& e = engine.GetEngine();
  std::vector<TimedActions*> objects;
  if (IngameManager* game = IngameManager::Instance(e)) {
    for (ReflectObjectController* r : game->listReflectObjectControl) objects.push_back(r);
  }
  for (ObstacleController* o : e.FindComponents<ObstacleController>()) objects.push_back(o);
  bool moves = false;
  for (TimedActions* o : objects) moves = moves || o->ActionType() != Zendrix::ActionType::NONE;
  if (!moves) return 1;
  std::vector<std::vector<float>> rows;
  for (int f = 0; f < kMaxCycleFrames + kCycleWindow; ++f) {
    rows.push_back(PoseRow(e, objects));
    engine.Idle();
  }
  long long cycle = 1;
  for (size_t object = 0; object < objects.size(); ++object) {
    int found = 0;
    for (int period = 1; period <= kMaxCycleFrames && found == 0; ++period) {
      float error = 0.0f;
      for (int f = 0; f < kCycleWindow && error < 1e-3f; ++f) {
        for (size_t i = object * 6; i < object * 6 + 6; ++i) {
          error = std::max(error, std::abs(rows[f][i] - rows[f + period][i]));
        }
      }
      if (error < 1e-3f) found = period;
    }
    if (found == 0) return kMaxCycleFrames;
    cycle = std::lcm(cycle, static_cast<long long>(found));
    if (cycle > kMaxCycleFrames) return kMaxCycleFrames;
  }
  return static_cast<int>(cycle);
}

long long NextFrameWithPhase(long long from, int phase, int cycle) {
  if (phase < 0 || cycle <= 1) return from;
  const long long at = from % cycle;
  return from + ((phase - at) % cycle + cycle) % cycle;
}

// The level's readiness on a fresh engine: the first frame the ball may be placed.
struct Timing {
  long long readyFrame = -1;
  int cycle = 1;
};

// Plays `trials` on `threads` threads, each with its own engines, each trial by one thread.
void PlayTrials(std::vector<Trial>& trials, const std::string& endless,
                const scenes::SceneSettings& base, const Timing& timing, int threads,
                long long spanFrames, std::atomic<long long>& done,
                const std::function<void()>& tick) {
  const long long start = timing.readyFrame + kSettleFrames;
  auto work = [&](int worker) {
    std::unique_ptr<ShotEngine> engine;
    for (size_t i = worker; i < trials.size(); i += threads) {
      if (!engine || engine->Frame() > start + spanFrames) {
        engine = std::make_unique<ShotEngine>(endless, base);
        if (!engine->WaitUntilReady()) return;
        while (engine->Frame() < start) engine->Idle();
      }
      if (!engine->WaitUntilReady()) {
        engine.reset();
        continue;
      }
      Trial& t = trials[i];
      const long long frame = NextFrameWithPhase(engine->Frame(), t.phase, timing.cycle);
      t.outcome = engine->Fire(Shot{t.at, t.angle, frame}, &t.launchedAt);
      // A trapped ball never comes back: the engine is spent.
      if (t.outcome.kind == ShotOutcome::Kind::kTrapped) engine.reset();
      if (++done % 64 == 0 && tick) tick();
    }
  };
  // A worker that runs out of memory ends the search, not the program: the first failure is
  // passed on once every thread has stopped.
  std::exception_ptr failure;
  std::mutex failureLock;
  auto guarded = [&](int worker) {
    try {
      work(worker);
    } catch (...) {
      std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  int started = 1;
  try {
    for (; started < threads; ++started) pool.emplace_back(guarded, started);
  } catch (const std::system_error&) {
    // The system gives no more threads (a limit on processes or on address space): this one
    // plays the shares of the workers that did not start.
  }
  guarded(0);
  for (int w = started; w < threads; ++w) guarded(w);
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

int ThreadsFor(int jobs) {
  if (jobs > 0) return jobs;
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<app::ReplayEvent> ReplayOf(const Shot& shot) {
  using Kind = platform::PointerEvent::Kind;
  const Vec2 aim = shot.at + shot.Direction() * kAimLength;
  std::vector<app::ReplayEvent> events(3);
  events[0] = {.frame = static_cast<uint64_t>(shot.frame), .kind = Kind::kDown, .world = shot.at};
  events[1] = {.frame = static_cast<uint64_t>(shot.frame + 1), .kind = Kind::kMove, .world = aim};
  events[2] = {.frame = static_cast<uint64_t>(shot.frame + 2), .kind = Kind::kUp, .world = aim};
  return events;
}

bool ReplayCompletes(const std::string& levelText, const std::vector<app::ReplayEvent>& replay,
                     const scenes::SceneSettings& base) {
  app::LaunchOptions options;
  options.headless = true;
  options.prefs = "memory";
  scenes::SceneSettings settings = base;
  settings.testingLevelText = levelText;
  settings.screenshots = false;
  settings.ads.network.mode = platform::AdNetworkMode::kOff;
  NullBuffer nothing;
  std::ostream out(&nothing);
  app::HeadlessGame game(options, settings, scenes::kIngame, replay, out);
  bool completed = false;
  bool ended = false;
  platform::Subscription state =
      IngameManager::GameStateChanged(game.GetEngine()).Subscribe([&](Zendrix::IngameState s) {
        if (s == Zendrix::IngameState::Ingame_CompletedLevel) completed = true;
        if (s != Zendrix::IngameState::Ingame_Playing) ended = true;
      });
  const long long lastFrame =
      replay.empty() ? 0 : static_cast<long long>(replay.back().frame) + kTrappedFrames;
  for (long long f = 0; f <= lastFrame && !ended && game.Step(); ++f) {
  }
  state.Reset();
  return completed;
}

LevelReport SolveLevel(const std::string& levelText, const SolveSettings& settings,
                       const scenes::SceneSettings& base) {
  const auto began = std::chrono::steady_clock::now();
  LevelReport report;
  report.gridStep = settings.gridStep;
  auto finish = [&] {
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
  };
  platform::Result<LevelData> level = ReadLevel(levelText);
  if (!level) {
    report.error = level.Error();
    return finish();
  }
  report.threshold = level.Value().PercentToCompleteLevel;
  report.moves = level.Value().NumberOfMoves;
  report.reflectObjects = static_cast<int>(level.Value().ListReflectObjectData.size());
  report.obstacles = static_cast<int>(level.Value().ListObstacleData.size());
  platform::Result<std::string> endless = EndlessLevelText(levelText);
  if (!endless) {
    report.error = endless.Error();
    return finish();
  }

  Timing timing;
  {
    ShotEngine probe(endless.Value(), base);
    if (!probe.WaitUntilReady()) {
      report.error = "the level never got ready to play (it does not build)";
      return finish();
    }
    timing.readyFrame = probe.Frame();
    for (long long f = 0; f < kSettleFrames; ++f) probe.Idle();
    timing.cycle = FindCycle(probe);
  }
  report.cycleFrames = timing.cycle;

  // The grid, row by row from the bottom.
  for (float y = kBottomY; y <= kTopY + 1e-4f; y += settings.gridStep) {
    for (float x = -kHalfWidth + kMarginX; x <= kHalfWidth - kMarginX + 1e-4f;
         x += settings.gridStep) {
      report.cells.push_back({Vec2{x, y}});
    }
  }
  const int passes = timing.cycle > 1 ? std::max(1, settings.moments) : 1;
  const int directions = std::max(1, settings.directions);
  const float spacing = 2.0f * std::numbers::pi_v<float> / directions;
  std::vector<Trial> trials;
  trials.reserve(report.cells.size() * directions * passes);
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t c = 0; c < report.cells.size(); ++c) {
      for (int d = 0; d < directions; ++d) {
        Trial t;
        t.at = report.cells[c].at;
        t.angle = spacing * (d + static_cast<float>(pass) / passes);
        t.cell = static_cast<int>(c);
        // The launch moment is the first frame the ball is ready again: after shots of their
        // own lengths, those frames fall all over the cycle, and no shot waits for a moment.
        trials.push_back(t);
      }
    }
  }

  const int threads = ThreadsFor(settings.jobs);
  std::atomic<long long> done{0};
  const long long planned =
      static_cast<long long>(trials.size()) +
      static_cast<long long>(settings.refineRounds) * settings.refineSeeds * 8;
  auto tick = [&] {
    if (settings.progress) settings.progress(done.load(), planned);
  };
  PlayTrials(trials, endless.Value(), base, timing, threads, settings.engineSpanFrames, done, tick);

  const int threshold = report.threshold;
  auto wins = [threshold](const Trial& t) {
    return t.outcome.kind == ShotOutcome::Kind::kJudged && t.outcome.percent <= threshold;
  };
  std::vector<Trial> winners;
  std::vector<Trial> judged;
  for (const Trial& t : trials) {
    if (t.outcome.kind == ShotOutcome::Kind::kNotPlaced) continue;
    ++report.sampled;
    ++report.cells[t.cell].shots;
    if (t.outcome.kind == ShotOutcome::Kind::kTrapped) {
      ++report.trapped;
      continue;
    }
    judged.push_back(t);
    report.bestPercent = std::min(report.bestPercent, t.outcome.percent);
    if (wins(t)) {
      ++report.wins;
      ++report.cells[t.cell].wins;
      winners.push_back(t);
    }
  }

  // Refinement: around the shots that came closest, nearer placements and directions, each at
  // the launch moment of its seed.
  float reach = settings.gridStep * 0.5f;
  float turn = spacing * 0.5f;
  for (int round = 0; round < settings.refineRounds && winners.empty() && !judged.empty();
       ++round) {
    std::sort(judged.begin(), judged.end(),
              [](const Trial& a, const Trial& b) { return a.outcome.percent < b.outcome.percent; });
    if (judged.size() > static_cast<size_t>(settings.refineSeeds)) {
      judged.resize(settings.refineSeeds);
    }
    std::vector<Trial> near;
    for (const Trial& seed : judged) {
      const int phase = timing.cycle > 1 ? static_cast<int>(seed.launchedAt % timing.cycle) : -1;
      const Vec2 steps[] = {{reach, 0}, {-reach, 0}, {0, reach}, {0, -reach}};
      for (const Vec2& s : steps) near.push_back({seed.at + s, seed.angle, phase, -1});
      for (float a : {turn, -turn, turn * 0.5f, -turn * 0.5f}) {
        near.push_back({seed.at, seed.angle + a, phase, -1});
      }
    }
    PlayTrials(near, endless.Value(), base, timing, threads, settings.engineSpanFrames, done, tick);
    for (const Trial& t : near) {
      if (t.outcome.kind == ShotOutcome::Kind::kNotPlaced) continue;
      ++report.refined;
      if (t.outcome.kind == ShotOutcome::Kind::kTrapped) {
        ++report.trapped;
        continue;
      }
      report.bestPercent = std::min(report.bestPercent, t.outcome.percent);
      judged.push_back(t);
      if (wins(t)) winners.push_back(t);
    }
    reach *= 0.5f;
    turn *= 0.5f;
  }

  // The proof: a winner played again from a fresh start of the real level, at the earliest
  // frame with its launch moment. The earliest launches first, so the stored replays are short.
  const long long start = timing.readyFrame + kSettleFrames;
  auto freshFrame = [&](const Trial& t) {
    return NextFrameWithPhase(start, static_cast<int>(t.launchedAt % timing.cycle), timing.cycle);
  };
  std::stable_sort(winners.begin(), winners.end(),
                   [&](const Trial& a, const Trial& b) { return freshFrame(a) < freshFrame(b); });
  for (size_t i = 0; i < winners.size() && i < kMaxVerified; ++i) {
    const Trial& w = winners[i];
    Shot shot{w.at, w.angle, freshFrame(w)};
    std::vector<app::ReplayEvent> replay = ReplayOf(shot);
    if (ReplayCompletes(levelText, replay, base)) {
      report.found = true;
      report.winningShot = shot;
      report.replay = std::move(replay);
      break;
    }
  }
  if (report.found) report.bestPercent = std::min(report.bestPercent, report.threshold);
  tick();
  return finish();
}

}  // namespace Zendrix::solver
