#include "game/services/player_options.h"

#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"

namespace Zendrix {

std::string_view OptionKey(PlayerOption option) {
  switch (option) {
    case PlayerOption::kVibration:
      return PreferenceKeys::VIBRATION_PPK;
    case PlayerOption::kReduceMotion:
      return PreferenceKeys::REDUCE_MOTION_PPK;
  }
  return PreferenceKeys::VIBRATION_PPK;
}

bool IsOptionOn(platform::Engine& engine, PlayerOption option) {
  const platform::Preferences& prefs = platform::Preferences::Of(engine);
  const std::string_view key = OptionKey(option);
  if (prefs.HasKey(key)) return prefs.GetInt(key) != 0;
  return option == PlayerOption::kReduceMotion ? platform::PrefersReducedMotion() : true;
}

void SetOption(platform::Engine& engine, PlayerOption option, bool on) {
  SaveSetting(engine, OptionKey(option), on ? 1 : 0);
}

}  // namespace Zendrix
