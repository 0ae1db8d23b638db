/*
 * Scores a finished attempt and keeps each level's best in the preferences; stored values are read
 * only through BestStars, so its clamp also covers RecordStars and TotalStars.
 */
#include "game/flow/star_rating.h"

#include <algorithm>

#include "game/flow/level_construction.h"
#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"

namespace Zendrix {

int StarsFor(const StarAttempt& a) {
  if (a.revived) return 1;
  const bool cleared = a.unfaded <= 0;
  // With unfaded 0 and movesUsed 2 this fails, and the next line gives 2 even when movesLeft is 0.
  if (cleared && a.movesUsed <= 1) return 3;
  if (cleared || a.movesLeft > 0) return 2;
  return 1;
}

std::string LevelStarsKey(int level) {
  return std::string(Zendrix::PreferenceKeys::LEVEL_STARS_PPK_PREFIX) + std::to_string(level);
}

int BestStars(platform::Engine& engine, int level) {
  const int stored = platform::Preferences::Of(engine).GetInt(LevelStarsKey(level), 0);
  return std::clamp(stored, 0, kMaxStars);
}

int RecordStars(platform::Engine& engine, int level, int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  const int best = BestStars(engine, level);
  // A tie or a lower result leaves here, before the level folder is listed.
  if (stars <= best) return best;
  // Only the pack's levels keep stars: a level file from anywhere may carry any number, and
  // the store must not grow a key for each.
  const std::optional<int> last = LastLevelNumber(platform::ResourceRoot(engine));
  // `last` is empty when the folder cannot be listed, so nothing is stored then either.
  if (level < 1 || !last || level > *last) return stars;
  Zendrix::SaveSetting(engine, LevelStarsKey(level), stars);
  return stars;
}

int TotalStars(platform::Engine& engine, int lastLevel) {
  int total = 0;
  // A lastLevel below 1 skips the loop and gives 0.
  for (int level = 1; level <= lastLevel; ++level) total += BestStars(engine, level);
  return total;
}

}  // namespace Zendrix
