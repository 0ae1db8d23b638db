// The two folder questions that only SDL answers portably; kept apart so that the rest of the
// file layer does not touch SDL.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::detail {

/// SDL's per-user preference folder for `organisation` and `application` (created by SDL), or
/// nothing when the platform has none (no home folder, for instance).
std::optional<std::filesystem::path> SdlPreferenceFolder(const std::string& organisation,
                                                         const std::string& application);

/// SDL's folder of the running executable, or nothing when it cannot be found.
std::optional<std::filesystem::path> SdlExecutableFolder();

}  // namespace platform::detail
