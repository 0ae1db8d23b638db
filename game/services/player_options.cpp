/*
 * Turns each player option into a key in the preferences and reads or writes an integer there.
 * Reading and writing both go through OptionKey, so they cannot disagree on the key. SetOption
 * only stores: after flipping larger text, a caller still has to run ApplyTextSize for the new
 * scale to reach the interface.
 */
#include "game/services/player_options.h"

#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui.h"

namespace Zendrix {

std::string_view OptionKey(PlayerOption option) {
  switch (option) {
    case PlayerOption::kVibration:
      return PreferenceKeys::VIBRATION_PPK;
    case PlayerOption::kReduceMotion:
      return PreferenceKeys::REDUCE_MOTION_PPK;
    case PlayerOption::kLargerText:
      return PreferenceKeys::LARGER_TEXT_PPK;
  }
  return PreferenceKeys::VIBRATION_PPK;
}

bool IsOptionOn(platform::Engine& engine, PlayerOption option) {
  const platform::Preferences& prefs = platform::Preferences::Of(engine);
  const std::string_view key = OptionKey(option);
  // The key's presence is tested first, since a stored 0 is a choice: vibration switched off must
  // not fall back to its default, on.
  if (prefs.HasKey(key)) return prefs.GetInt(key) != 0;
  if (option == PlayerOption::kReduceMotion) return platform::PrefersReducedMotion();
  return option != PlayerOption::kLargerText;
}

void ApplyTextSize(platform::Engine& engine) {
  platform::Ui::Of(engine).SetTextScale(
      IsOptionOn(engine, PlayerOption::kLargerText) ? kLargerTextScale : 1.0f);
}

void SetOption(platform::Engine& engine, PlayerOption option, bool on) {
  SaveSetting(engine, OptionKey(option), on ? 1 : 0);
}

}  // namespace Zendrix
