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
  /// Vibration on hits: 0 is off, anything else on; on until the player switches it.
  static constexpr std::string_view VIBRATION_PPK = "VIBRATION_KEY";
  /// Reduced motion: 0 is off, anything else on; until the player switches it, the system's wish.
  static constexpr std::string_view REDUCE_MOTION_PPK = "REDUCE_MOTION_KEY";
  /// Larger text: 0 is off (the default), anything else on.
  static constexpr std::string_view LARGER_TEXT_PPK = "LARGER_TEXT_KEY";
  /// 1 once any level has been completed: the first level's lesson is not shown again.
  static constexpr std::string_view TUTORIAL_DONE_PPK = "ZENDRIX_TUTORIAL_DONE";
  /// Followed by a kind of object ("ZENDRIX_TIP_SHOWN_obstacle"): 1 once its tip has shown.
  static constexpr std::string_view TIP_SHOWN_PPK_PREFIX = "ZENDRIX_TIP_SHOWN_";
};

}  // namespace Zendrix
