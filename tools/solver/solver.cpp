#include "tools/solver/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <numbers>
#include <numeric>
#include <ostream>
#include <random>
#include <streambuf>
#include <system_error>
#include <thread>

#include "game/app/headless_game.h"
#include "game/app/launch_options.h"
#include "game/flow/ingame_manager.h"
#include "game/level/level_json.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/scenes/ingame_views_ui.h"
#include "platform/render/camera.h"
#include "tools/level-editor/layout_warnings.h"

namespace Zendrix::solver {
namespace {

using platform::Vec2;

// The screen is 5.625 × 10 world units round the origin. Placements keep a ball's width from
// the sides and stay well below the strip of the banner and the buttons at the top, so that a
// finger's noise never takes a press there.
constexpr float kHalfWidth = platform::kHalfViewWidth;
constexpr float kMarginX = 0.3f;
constexpr float kBottomY = -4.7f;
constexpr float kTopY = scenes::kTopStripBottomY - 0.4f;
// Frames after the ball is first ready before the search launches: the objects have grown in
// and their actions run, so the level repeats with its cycle from here on.
constexpr long long kSettleFrames = 40;
// The longest action cycle looked for, and how many frames must repeat to count as one.
constexpr int kMaxCycleFrames = 1800;
constexpr int kCycleWindow = 90;
// Winning shots tried on a fresh run before the level is reported as not won.
constexpr size_t kMaxVerified = 24;

// The fixed seed of a finger's noise.
constexpr std::uint32_t kNoiseSeed = 0x6a09e667u;
// The search for the most tolerant winner: the winners with the most winning neighbours on the
// grid are screened with the noisy repeats on the solver's engines, the best few searched
// round about, and the best of those measured on fresh runs of the level.
constexpr size_t kScreened = 32;
constexpr size_t kPolished = 4;
constexpr int kPolishRounds = 2;
constexpr size_t kMeasured = 6;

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

// Trials played one after another on one engine. The engine a trial meets (its frame, what the
// shots before it left) is fixed by the trial's place in the list and never by the number of
// threads, so every figure of a solve is the same whatever --jobs says.
constexpr size_t kTrialsPerEngine = 256;

// Plays `trials` on `threads` threads: the list in runs of kTrialsPerEngine, each run on a fresh
// engine of its own, the runs handed out to the threads as they come free.
void PlayTrials(std::vector<Trial>& trials, const std::string& endless,
                const scenes::SceneSettings& base, const Timing& timing, int threads,
                long long spanFrames, std::atomic<long long>& done,
                const std::function<void()>& tick) {
  const long long start = timing.readyFrame + kSettleFrames;
  const size_t runs = (trials.size() + kTrialsPerEngine - 1) / kTrialsPerEngine;
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t run = next++; run < runs; run = next++) {
      std::unique_ptr<ShotEngine> engine;
      const size_t end = std::min(trials.size(), (run + 1) * kTrialsPerEngine);
      for (size_t i = run * kTrialsPerEngine; i < end; ++i) {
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
    }
  };
  // A worker that runs out of memory ends the search, not the program: the first failure is
  // passed on once every thread has stopped.
  std::exception_ptr failure;
  std::mutex failureLock;
  auto guarded = [&](int worker) {
    try {
      (void)worker;
      work();
    } catch (...) {
      std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  // Runs are handed out as threads come free, so one that did not start leaves no share
  // unplayed.
  const int wanted = std::min<int>(threads, static_cast<int>(runs));
  try {
    for (int started = 1; started < wanted; ++started) pool.emplace_back(guarded, started);
  } catch (const std::system_error&) {
    // The system gives no more threads (a limit on processes or on address space): those that
    // started play every run between them.
  }
  guarded(0);
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

// A candidate for the stored shot: a placement, a direction and a launch moment.
struct Candidate {
  Vec2 at;
  float angle = 0.0f;
  int phase = -1;
  double screened = 0.0;
};

// Finds the most tolerant winner it can: the sampled winners with the most winning neighbours
// (placements and directions round about), each screened with the noisy repeats on the
// solver's engines; then, round the best few, nearer placements, directions and moments; then
// the best of all measured on fresh runs of the level, and the most tolerant one that completes
// the level becomes the report's winning shot. Only shots whose hint marker fits (on the
// screen, clear of every object) are taken, unless none does.
template <typename FreshFrame>
void SearchTolerant(LevelReport& report, const std::vector<Trial>& trials,
                    const std::vector<Trial>& winners, const std::string& levelText,
                    const LevelData& level, const std::string& endless,
                    const scenes::SceneSettings& base, const SolveSettings& settings,
                    const Timing& timing, int columns, int directions, int threads,
                    std::atomic<long long>& done, const std::function<void()>& tick,
                    const FreshFrame& freshFrame) {
  const std::vector<ShotNoise> noise = FingerNoise(settings.repeats);
  const std::vector<std::vector<Vec2>> outlines = editor::LevelOutlines(level);
  auto fits = [&](Vec2 at, float angle) {
    const HintData pose{.Position = {at.x, at.y, 0.0f},
                        .Angles = {0.0f, 0.0f, angle * 180.0f / std::numbers::pi_v<float>}};
    return editor::HintMarkerFits(pose, outlines);
  };
  auto phaseOf = [&](long long launchedAt) {
    return timing.cycle > 1 ? static_cast<int>(launchedAt % timing.cycle) : -1;
  };
  const int cells = static_cast<int>(report.cells.size());
  const int rows = columns > 0 ? cells / columns : 0;
  auto won = [&](const Trial& t) {
    return t.outcome.kind == ShotOutcome::Kind::kJudged && t.outcome.percent <= report.threshold;
  };

  // Winning neighbours of each sampled winner: the same pass, the placements beside it and the
  // directions on either side.
  struct Ranked {
    size_t trial;
    int neighbours;
  };
  std::vector<Ranked> ranked;
  const size_t perPass = static_cast<size_t>(cells) * directions;
  for (size_t i = 0; i < trials.size(); ++i) {
    if (!won(trials[i])) continue;
    const size_t pass = i / perPass;
    const int cell = static_cast<int>((i % perPass) / directions);
    const int d = static_cast<int>(i % directions);
    const int row = cell / columns, column = cell % columns;
    int neighbours = 0;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = row + dr, c = column + dc;
        if (r < 0 || c < 0 || r >= rows || c >= columns) continue;
        for (int dd = -1; dd <= 1; ++dd) {
          const int e = ((d + dd) % directions + directions) % directions;
          const size_t j = pass * perPass + static_cast<size_t>(r * columns + c) * directions + e;
          if (j < trials.size() && won(trials[j])) ++neighbours;
        }
      }
    }
    ranked.push_back({i, neighbours});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.neighbours > b.neighbours; });

  std::vector<Candidate> pool;
  auto take = [&](bool fitting) {
    for (const Ranked& r : ranked) {
      if (pool.size() >= kScreened) break;
      const Trial& t = trials[r.trial];
      if (fitting && !fits(t.at, t.angle)) continue;
      pool.push_back({t.at, t.angle, phaseOf(t.launchedAt)});
    }
  };
  take(true);
  // The refinement's winners when no sampled shot won.
  for (const Trial& t : winners) {
    if (pool.size() >= kScreened) break;
    if (t.cell < 0 && fits(t.at, t.angle)) pool.push_back({t.at, t.angle, phaseOf(t.launchedAt)});
  }
  const bool anyFits = !pool.empty();
  if (!anyFits) take(false);

  // The noisy repeats of each candidate on the solver's engines, at the candidate's launch
  // moment shifted by the repeat's frames.
  auto screen = [&](std::vector<Candidate>& batch) {
    std::vector<Trial> repeats;
    repeats.reserve(batch.size() * noise.size());
    for (const Candidate& c : batch) {
      for (const ShotNoise& n : noise) {
        Trial t;
        t.at = c.at + n.offset;
        t.angle = c.angle + n.turn;
        t.phase =
            c.phase < 0 ? -1 : ((c.phase + n.frames) % timing.cycle + timing.cycle) % timing.cycle;
        repeats.push_back(t);
      }
    }
    PlayTrials(repeats, endless, base, timing, threads, settings.engineSpanFrames, done, tick);
    report.toleranceShots += static_cast<long long>(repeats.size());
    for (size_t b = 0; b < batch.size(); ++b) {
      int wins = 0;
      for (size_t k = 0; k < noise.size(); ++k) wins += won(repeats[b * noise.size() + k]);
      batch[b].screened = static_cast<double>(wins) / static_cast<double>(noise.size());
    }
  };
  screen(pool);
  auto best = [](std::vector<Candidate>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Candidate& a, const Candidate& b) {
      return a.screened > b.screened;
    });
  };
  best(pool);

  // Round the best few: placements a little aside, directions a little turned, moments a
  // little earlier or later; each round half as far.
  float reach = 0.12f;
  float turn = 2.0f * std::numbers::pi_v<float> / 180.0f;
  int shift = 4;
  for (int round = 0; round < kPolishRounds; ++round) {
    std::vector<Candidate> near;
    for (size_t i = 0; i < pool.size() && i < kPolished; ++i) {
      const Candidate& c = pool[i];
      const Vec2 steps[] = {{reach, 0}, {-reach, 0}, {0, reach}, {0, -reach}};
      for (Vec2 step : steps) near.push_back({c.at + step, c.angle, c.phase});
      for (float a : {turn, -turn}) near.push_back({c.at, c.angle + a, c.phase});
      if (c.phase >= 0) {
        for (int f : {shift, -shift}) {
          near.push_back(
              {c.at, c.angle, ((c.phase + f) % timing.cycle + timing.cycle) % timing.cycle});
        }
      }
    }
    std::erase_if(near, [&](const Candidate& c) { return anyFits && !fits(c.at, c.angle); });
    screen(near);
    pool.insert(pool.end(), near.begin(), near.end());
    best(pool);
    reach *= 0.5f;
    turn *= 0.5f;
    shift = std::max(1, shift / 2);
  }

  // The best ones, measured as the game plays them: a fresh run for every repeat.
  for (size_t i = 0, measured = 0; i < pool.size() && measured < kMeasured; ++i) {
    const Candidate& c = pool[i];
    if (c.screened <= 0.0 && report.found) break;
    Shot shot{c.at, c.angle, freshFrame(c.phase)};
    std::vector<app::ReplayEvent> replay = ReplayOf(shot);
    if (!ReplayCompletes(levelText, replay, base)) continue;
    ++measured;
    const double tolerance = Tolerance(levelText, replay, noise, base, threads);
    report.toleranceShots += static_cast<long long>(noise.size());
    if (!report.found || tolerance > report.tolerance) {
      report.found = true;
      report.winningShot = shot;
      report.replay = std::move(replay);
      report.tolerance = tolerance;
      report.repeats = static_cast<int>(noise.size());
    }
  }
}

}  // namespace

std::vector<ShotNoise> FingerNoise(int repeats) {
  std::mt19937 bits(kNoiseSeed);
  // Uniform in (0, 1) from the generator's words, and Gaussians by Box and Muller, so that the
  // draws are the same with every standard library.
  auto uniform = [&] { return (static_cast<double>(bits()) + 0.5) / 4294967296.0; };
  auto gauss = [&] {
    const double r = std::sqrt(-2.0 * std::log(uniform()));
    return r * std::cos(2.0 * std::numbers::pi * uniform());
  };
  std::vector<ShotNoise> noise(std::max(0, repeats));
  for (ShotNoise& n : noise) {
    n.offset = {static_cast<float>(gauss() * kPlacementNoise),
                static_cast<float>(gauss() * kPlacementNoise)};
    n.turn = static_cast<float>(gauss() * kAimNoiseDegrees * std::numbers::pi / 180.0);
    n.frames = static_cast<int>(std::lround(gauss() * kReleaseNoiseFrames));
  }
  return noise;
}

std::vector<app::ReplayEvent> WithNoise(const std::vector<app::ReplayEvent>& replay,
                                        const ShotNoise& noise) {
  using Kind = platform::PointerEvent::Kind;
  Vec2 pivot{};
  for (const app::ReplayEvent& e : replay) {
    if (!e.IsClick() && !e.back && e.kind == Kind::kDown) {
      pivot = e.world;
      break;
    }
  }
  const float c = std::cos(noise.turn), s = std::sin(noise.turn);
  std::vector<app::ReplayEvent> out = replay;
  for (app::ReplayEvent& e : out) {
    const long long frame = static_cast<long long>(e.frame) + noise.frames;
    e.frame = static_cast<uint64_t>(std::max(0LL, frame));
    if (e.IsClick() || e.back) continue;
    const Vec2 d = e.world - pivot;
    e.world = pivot + noise.offset + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  return out;
}

double Tolerance(const std::string& levelText, const std::vector<app::ReplayEvent>& replay,
                 const std::vector<ShotNoise>& noise, const scenes::SceneSettings& base, int jobs) {
  if (noise.empty()) return 0.0;
  std::atomic<size_t> next{0};
  std::atomic<int> completed{0};
  auto work = [&] {
    for (size_t i = next++; i < noise.size(); i = next++) {
      if (ReplayCompletes(levelText, WithNoise(replay, noise[i]), base)) ++completed;
    }
  };
  std::vector<std::thread> pool;
  const int threads = std::min<int>(ThreadsFor(jobs), static_cast<int>(noise.size()));
  try {
    for (int w = 1; w < threads; ++w) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: those that started play every repeat between them.
  }
  work();
  for (auto& t : pool) t.join();
  return static_cast<double>(completed.load()) / static_cast<double>(noise.size());
}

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
    report.builtFrame = probe.BuiltFrame();
    for (long long f = 0; f < kSettleFrames; ++f) probe.Idle();
    timing.cycle = FindCycle(probe);
  }
  report.cycleFrames = timing.cycle;

  // The grid, row by row from the bottom.
  int columns = 0;
  for (float y = kBottomY; y <= kTopY + 1e-4f; y += settings.gridStep) {
    columns = 0;
    for (float x = -kHalfWidth + kMarginX; x <= kHalfWidth - kMarginX + 1e-4f;
         x += settings.gridStep) {
      report.cells.push_back({Vec2{x, y}});
      ++columns;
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

  // The stored shot is released no sooner than `releaseAfter` after the level is built (and
  // three standard deviations of a finger's timing later still, so that its noisy repeats are
  // too); it is pressed two frames before its release.
  const long long start = timing.readyFrame + kSettleFrames;
  const long long earliestPress =
      std::max(start, report.builtFrame + std::lround(settings.releaseAfter * 60.0f) +
                          std::lround(3.0f * kReleaseNoiseFrames) - 2);
  auto phaseOf = [&](long long launchedAt) {
    return timing.cycle > 1 ? static_cast<int>(launchedAt % timing.cycle) : -1;
  };
  auto freshFrame = [&](int phase) {
    return NextFrameWithPhase(earliestPress, phase, timing.cycle);
  };

  if (settings.repeats > 0 && !winners.empty()) {
    SearchTolerant(report, trials, winners, levelText, level.Value(), endless.Value(), base,
                   settings, timing, columns, directions, threads, done, tick, freshFrame);
  }
  // Without noisy repeats (or when no tolerant candidate held on a fresh run): the winners that
  // launch earliest, so the stored replays are short.
  if (!report.found) {
    std::stable_sort(winners.begin(), winners.end(), [&](const Trial& a, const Trial& b) {
      return freshFrame(phaseOf(a.launchedAt)) < freshFrame(phaseOf(b.launchedAt));
    });
    for (size_t i = 0; i < winners.size() && i < kMaxVerified; ++i) {
      const Trial& w = winners[i];
      Shot shot{w.at, w.angle, freshFrame(phaseOf(w.launchedAt))};
      std::vector<app::ReplayEvent> replay = ReplayOf(shot);
      if (ReplayCompletes(levelText, replay, base)) {
        report.found = true;
        report.winningShot = shot;
        if (settings.repeats > 0) {
          report.repeats = settings.repeats;
          report.tolerance =
              Tolerance(levelText, replay, FingerNoise(settings.repeats), base, threads);
        }
        report.replay = std::move(replay);
        break;
      }
    }
  }
  if (report.found) report.bestPercent = std::min(report.bestPercent, report.threshold);
  tick();
  return finish();
}

}  // namespace Zendrix::solver
