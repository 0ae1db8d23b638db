// The keys under which the game keeps its few persistent integers in the preferences store.
#pragma once

#include <string_view>

namespace Zendrix {

/// Names of the preferences store's keys; the values are what players' devices already hold.
struct PreferenceKeys {
  /// The number of the level the game plays next; starts at 1, grows with each completed level.
  static constexpr std::string_view SAVED_LEVEL_PPK = "ZENDRIX_SAVED_LEVEL";
  /// Sound effects switch: 0 is off, anything else on.
  static constexpr std::string_view SOUND_PPK = "SOUND_KEY";
  /// Music switch: 0 is off, anything else on.
  static constexpr std::string_view MUSIC_PPK = "MUSIC_KEY";
  /// Followed by a level's number ("ZENDRIX_LEVEL_STARS_7"): the best stars earned on that
  /// level, 1 to 3; no key until the level is first completed.
  static constexpr std::string_view LEVEL_STARS_PPK_PREFIX = "ZENDRIX_LEVEL_STARS_";
};

}  // namespace Zendrix
