// The solver: does some shot win a level, and how many of the shots a player might try do?
//
// A shot is a placement, a direction and a launch moment. The search samples placements on a
// grid over the screen (the game itself refuses those where an object or a button stands),
// directions evenly round the full circle, and launch moments across the cycle of the level's
// timed actions (found by watching the level's objects until their poses repeat); where no
// sampled shot wins it refines around the best ones. Every shot is played by the game on
// ShotEngines, one per thread. A winning shot is then played again as a replay on a fresh run
// of the real level, as `bantovelle --headless --level-file ... --replay ...` plays it, and
// only a shot that completes the level there is reported as the level's winning shot.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/app/replay.h"
#include "game/scenes/game_scenes.h"
#include "tools/solver/shot_engine.h"

namespace Zendrix::solver {

/// How wide the search is.
struct SolveSettings {
  /// Distance between placements of the grid, world units.
  float gridStep = 0.5f;
  /// Directions round the full circle.
  int directions = 24;
  /// Passes over the grid for levels whose objects move, each at other launch moments and with
  /// its directions turned by a fraction of their spacing; a level that stands still gets one.
  int moments = 2;
  /// Rounds of refinement around the best shots when no sampled shot wins.
  int refineRounds = 4;
  /// Shots kept as seeds of each refinement round.
  int refineSeeds = 12;
  /// Threads, each with engines of its own; 0 or less: every core.
  int jobs = 0;
  /// Noisy repeats of a winning shot that measure its tolerance (0: none measured, and the
  /// stored shot is the earliest winner rather than the most tolerant one).
  int repeats = 40;
  /// Seconds after the level is built before the stored shot's release, as a person might.
  float releaseAfter = 2.0f;
  /// Game time after which a worker's engine is rebuilt, frames (keeps launch frames small).
  long long engineSpanFrames = 60LL * 45;
  /// Called now and then from the solving threads with shots done and shots planned.
  std::function<void(long long done, long long planned)> progress;
};

/// A finger's noise on one repeat of a shot: the placement moved, the aim turned, the whole
/// gesture (press, drag, release) early or late by whole frames.
struct ShotNoise {
  platform::Vec2 offset;
  /// Radians.
  float turn = 0.0f;
  int frames = 0;
};

/// A finger's noise, world units, degrees and frames: the standard deviations of the Gaussians
/// that move the placement (each axis), turn the aim and shift the release.
inline constexpr float kPlacementNoise = 0.07f;
inline constexpr float kAimNoiseDegrees = 1.5f;
inline constexpr float kReleaseNoiseFrames = 3.0f;

/// `repeats` draws of a finger's noise, always the same ones (a fixed seed and a generator
/// whose output the language fixes), so tolerances compare across shots, runs and machines.
std::vector<ShotNoise> FingerNoise(int repeats);

/// `replay` (a press, drags and a release) as a finger would play it with `noise`: every point
/// moved with the press and turned about it, every frame shifted (never before frame 0).
std::vector<app::ReplayEvent> WithNoise(const std::vector<app::ReplayEvent>& replay,
                                        const ShotNoise& noise);

/// The share of `noise`'s repeats of `replay` that complete the level, 0 to 1, each played on
/// a fresh headless run of the real level (as ReplayCompletes), on `jobs` threads.
double Tolerance(const std::string& levelText, const std::vector<app::ReplayEvent>& replay,
                 const std::vector<ShotNoise>& noise, const scenes::SceneSettings& base, int jobs);

/// A placement of the grid and what its directions gave.
struct PlacementCell {
  platform::Vec2 at;
  /// Shots placed here (the game refused the others).
  int shots = 0;
  int wins = 0;
};

/// What the solver found for one level.
struct LevelReport {
  /// True when a shot completed the level on a fresh run.
  bool found = false;
  /// The lowest share of unfaded reflect objects any shot reached, percent.
  int bestPercent = 100;
  /// The level's threshold, percent.
  int threshold = 0;
  int moves = 0;
  int reflectObjects = 0;
  int obstacles = 0;
  /// Sampled shots that were placed and played (the refinement not counted).
  long long sampled = 0;
  /// Of those, the ones whose share reached the threshold.
  long long wins = 0;
  /// Shots, sampled or refined, whose ball was still in play a minute after the launch.
  long long trapped = 0;
  /// Refinement shots played.
  long long refined = 0;
  /// Frames of one cycle of the level's timed actions (1 when nothing moves).
  int cycleFrames = 1;
  /// The frame of a fresh run in which the level is built.
  long long builtFrame = 0;
  /// The winning shot's tolerance: the share of its noisy repeats that still complete the
  /// level (0 to 1), over `repeats` of them; repeats 0 when none were played.
  double tolerance = 0.0;
  int repeats = 0;
  /// Shots played on the way to the most tolerant winner (noisy repeats included).
  long long toleranceShots = 0;
  /// Wall-clock seconds of the whole solve.
  double seconds = 0.0;
  /// The winning shot, in the frames of a fresh run, and its replay.
  std::optional<Shot> winningShot;
  std::vector<app::ReplayEvent> replay;
  /// The grid, for the heat map.
  std::vector<PlacementCell> cells;
  float gridStep = 0.5f;
  /// Why the level could not be solved at all (not a level, never ready); empty otherwise.
  std::string error;

  /// Wins as a share of the sampled shots, 0 to 1: the difficulty figure (lower is harder).
  double WinShare() const { return sampled ? static_cast<double>(wins) / sampled : 0.0; }
};

/// Solves the level text `levelText`; `base` carries the scenes' settings (publisher, ads).
LevelReport SolveLevel(const std::string& levelText, const SolveSettings& settings,
                       const scenes::SceneSettings& base);

/// The replay of a shot: press, drag one aim length along it, release.
std::vector<app::ReplayEvent> ReplayOf(const Shot& shot);

/// Plays `replay` on a fresh headless run of the level text, as the game's --replay does; true
/// when the level is completed.
bool ReplayCompletes(const std::string& levelText, const std::vector<app::ReplayEvent>& replay,
                     const scenes::SceneSettings& base);

/// The most threads a search takes (--jobs): each plays on engines of its own.
inline constexpr int kMostJobs = 1024;

/// The threads `jobs` asks for: itself when positive, else every core (at least 1).
int ThreadsFor(int jobs);

}  // namespace Zendrix::solver
