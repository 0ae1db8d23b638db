// Level construction: turns the level number of an attempt into a laid-out level.
//
// The whole level is read and checked first (its text, every colour, every identifier against
// the pool's templates), so a level that cannot be built places nothing. Then, in one go: the
// hint marker takes the level's hint pose (it stays hidden), every reflect object and then
// every obstacle is taken from the pool, posed through the manager's own transform (which keeps
// the last pose afterwards), activated and set up, the counters and moves are filled in, and
// the player is readied for the first shot.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/level/level_json.h"
#include "platform/core/engine.h"
#include "platform/files/files.h"

namespace Zendrix {

class IngameManager;

/// What became of a level build: built, failed (with the reason), or every level completed.
struct LevelBuildOutcome {
  enum class Kind { kBuilt, kFailed, kAllLevelsCompleted } kind;
  int level;
  std::string reason;
};

/// Folder of the level resources; level n is the resource "Levels/n".
inline constexpr std::string_view kLevelsFolder = "Levels";

/// What a level file may be: a regular file of at most what the level reader takes.
inline constexpr platform::ReadLimit kLevelFileLimit{"a level file", kMaxLevelTextBytes};

/// The highest n of the level resources "Levels/n" under `root`; 0 when there are none, empty
/// when the folder cannot be listed.
std::optional<int> LastLevelNumber(const std::filesystem::path& root);

/// True when `level` lies past the last level resource of `engine`'s resources (and there are
/// some): where a player who has completed every level stands.
bool IsPastTheLastLevel(platform::Engine& engine, int level);

/// Builds the level the manager should play now: the testing level if it is not 0, else the
/// saved level. A saved level past the last level resource gives kAllLevelsCompleted.
LevelBuildOutcome BuildLevel(IngameManager& manager);

/// Builds the level held by `text` (a level file given on the command line), reported as level
/// `level`. An empty or blank text is a level that cannot be built.
LevelBuildOutcome BuildLevelFromText(IngameManager& manager, std::string_view text, int level);

/// A level builder for the manager that builds `text` instead of a level resource.
std::function<LevelBuildOutcome(IngameManager&)> LevelTextBuilder(std::string text);

}  // namespace Zendrix
