// The two folder questions that only SDL answers portably; kept apart so that the rest of the
// file layer does not touch SDL.
#pragma once

#include <filesystem>
#include <optional>

namespace platform::detail {

/// SDL's per-user preference folder of the game (created by SDL), or nothing when the platform
/// has none (no home folder, for instance).
std::optional<std::filesystem::path> SdlPreferenceFolder();

/// SDL's folder of the running executable, or nothing when it cannot be found.
std::optional<std::filesystem::path> SdlExecutableFolder();

}  // namespace platform::detail
