// Level construction: turns the level number of an attempt into a laid-out level.
#pragma once

#include <string>

class IngameManager;

/// What became of a level build: built, failed (with the reason), or every level completed.
struct LevelBuildOutcome {
  enum class Kind { kBuilt, kFailed, kAllLevelsCompleted } kind;
  int level;
  std::string reason;
};

/// Builds the level the manager should play now (testing level or saved level); see IngameManager.
LevelBuildOutcome BuildLevel(IngameManager& manager);
