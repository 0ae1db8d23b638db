// Stars: how well a completed level was played, and the best of each level kept for good.
//
// The rule, in one sentence: completing a level earns one star, clearing every reflect object
// or finishing with a move to spare earns two, and clearing every reflect object with the first
// move earns three; an attempt that was revived earns one.
//
// The best per level is an integer under a key of its own in the preferences store
// (LEVEL_STARS_PPK_PREFIX followed by the level's number). It is only ever raised; a stored
// value outside 0 to 3 (a damaged or hand-edited store) reads as the nearest of them.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace Zendrix {

/// The most stars a level can earn.
inline constexpr int kMaxStars = 3;

/// What the rule looks at when a level is completed.
struct StarAttempt {
  /// Reflect objects of the level.
  int reflectObjects = 0;
  /// Reflect objects still unfaded after the completing shot.
  int unfaded = 0;
  /// Shots taken in the attempt, the completing one included.
  int movesUsed = 1;
  /// Moves left after the completing shot.
  int movesLeft = 0;
  /// A revive was granted in the attempt.
  bool revived = false;
};

/// Stars earned by a completed attempt: 1 to 3.
int StarsFor(const StarAttempt& attempt);

/// The preferences key of a level's best stars.
std::string LevelStarsKey(int level);
/// The best stars stored for `level`: 0 (never completed) to 3.
int BestStars(platform::Engine& engine, int level);
/// Keeps `stars` for `level` if it beats the stored best; returns the best after it. A failed
/// write is told as save_failed and the best still holds for the run. Only levels of the pack
/// (1 to the last level resource) are kept; another level's stars are returned, not stored.
int RecordStars(platform::Engine& engine, int level, int stars);
/// The best stars of levels 1 to `lastLevel`, added up.
int TotalStars(platform::Engine& engine, int lastLevel);

}  // namespace Zendrix
