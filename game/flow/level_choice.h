// The level the player picked in the level select, for the game scene to build.
//
// An earlier level is replayed as the testing level is (completing it leaves the saved level
// alone) and, once completed, hands over to the level after it, until the saved level is
// reached again: from there the game plays the saved level and advances it as always. Picking
// the saved level itself is plain play. Nothing here is stored: a new run starts from the
// saved level.
#pragma once

#include "platform/core/engine.h"

namespace Zendrix {

struct LevelChoice {
  /// One per engine, made on first use.
  static LevelChoice& Of(platform::Engine& engine) { return engine.Service<LevelChoice>(); }

  /// True once a level was picked in the level select: the game scene then plays
  /// `replayLevel` and no longer what the command line asked for.
  bool picked = false;
  /// The earlier level to replay; 0 plays the saved level.
  int replayLevel = 0;

  /// The player picked `level` while `savedLevel` is the next one to play.
  void Pick(int level, int savedLevel) {
    picked = true;
    replayLevel = level > 0 && level < savedLevel ? level : 0;
  }
  /// Back to what the command line asked for (the home screen's play button).
  void Clear() { *this = LevelChoice{}; }
  /// `level` was completed: a replayed level hands over to the next, or to the saved level
  /// once caught up with it.
  void Completed(int level, int savedLevel) {
    if (!picked || replayLevel == 0 || level != replayLevel) return;
    replayLevel = level + 1 < savedLevel ? level + 1 : 0;
  }
};

}  // namespace Zendrix
