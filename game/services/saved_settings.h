// Writing the game's settings (the saved level, the sound switches) to the preferences store,
// with a failed write told as such: the store says why on stderr, the trace raises SaveFailed,
// and the value still holds for the rest of the run, so the game goes on.
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace Zendrix {

/// Stores `value` under `key` in the engine's preferences; true when it reached the disk (or the
/// store keeps nothing on disk). On failure raises GameTrace::SaveFailed and returns false.
bool SaveSetting(platform::Engine& engine, std::string_view key, int value);

}  // namespace Zendrix
