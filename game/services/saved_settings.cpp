/*
 * Writes one integer preference and, when the store reports a failure, raises a trace event with
 * the key, value and reason before returning false.
 */
#include "game/services/saved_settings.h"

#include <string>

#include "game/flow/game_trace.h"
#include "platform/prefs/preferences.h"

namespace Zendrix {

bool SaveSetting(platform::Engine& engine, std::string_view key, int value) {
  platform::Result<void> saved = platform::Preferences::Of(engine).SetInt(key, value);
  if (saved) return true;
  GameTrace::SaveFailed(engine).Raise(
      SaveFailedTrace{.key = std::string(key), .value = value, .reason = saved.Error()});
  return false;
}

}  // namespace Zendrix
