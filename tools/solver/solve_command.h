// `bantovelle-editor solve`: the solver on the command line. Levels are named by number (the
// project's level N) or by file; each gets a line of figures, or a JSON object with --json;
// --replays writes each winning shot as a replay, --heatmap a picture of where the wins are.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/solver/solver.h"

namespace Zendrix {

/// What `solve` was asked.
struct SolveOptions {
  /// Level numbers of the project, or level files.
  std::vector<std::string> levels;
  std::filesystem::path project = ".";
  bool json = false;
  /// Folder for N.replay files; empty for none.
  std::string replays;
  /// A .png file (one level) or a folder (N.png a level); empty for none.
  std::string heatmap;
  /// Progress bar on stderr (only meant when stderr is a terminal).
  bool progress = false;
  solver::SolveSettings search;
};

/// Solves every level; prints the figures on `out`, failures on `err`. Exit status: 0 when
/// every level has a winning shot, 1 when any has none or could not be read or written.
int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);

/// What `tolerance` was asked.
struct ToleranceOptions {
  std::vector<std::string> levels;
  std::filesystem::path project = ".";
  /// Folder of the stored shots, N.replay a level.
  std::string replays = "Assets/_Bantovelle/Solutions";
  /// The share of noisy repeats each level's shot must complete, percent.
  double floor = 0.0;
  int repeats = 40;
  int jobs = 0;
  bool json = false;
};

/// Measures the tolerance of each level's stored shot (its replay in `replays`) on fresh runs of
/// the level; prints a line (or a JSON object) a level. Exit status: 0 when every shot
/// completes its level and reaches the floor, 1 otherwise.
int RunTolerance(const ToleranceOptions& options, std::ostream& out, std::ostream& err);

/// The replay file's text of a winning shot, with a comment naming the level.
std::string ReplayText(const std::string& levelName, const solver::LevelReport& report);

}  // namespace Zendrix
