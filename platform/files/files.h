// Whole files: durable writes, whole reads, and the folder where the game keeps its data.
//
// WriteFileAtomically is how the game replaces a file that it must not lose (the preferences,
// the share screenshot): after a crash or a power cut at any moment the file holds either its
// old content or the new one, never a mix and never nothing. Nothing here throws; every
// failure comes back as a Result whose message names the file.
//
// The persistent data folder is the platform's per-user folder for the game, unless the
// command line (--data-dir, through SetDataFolderOverride) or the environment variable
// BANTOVELLE_DATA_DIR names another one; the command line wins over the environment. The
// command line's choice is made once at start-up and never changes after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/result.h"

namespace platform {

/// Replaces the file at `path` with `bytes`: they go to a temporary file in the same folder,
/// which is flushed to the disk and renamed over the old file, then the folder is flushed.
/// The folder must exist. On failure the old file is left as it was.
[[nodiscard]] Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes);
/// The same for a text, written byte for byte.
[[nodiscard]] Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view text);

/// The whole content of the file at `path`, byte for byte (no line-end conversion).
[[nodiscard]] Result<std::string> ReadTextFile(const std::filesystem::path& path);

/// Makes PersistentDataFolder() use `folder` (the --data-dir option), taken relative to the
/// current folder at the time of the call. Only before the data folder is first asked for or
/// set: later it fails and nothing changes.
[[nodiscard]] Result<void> SetDataFolderOverride(const std::filesystem::path& folder);

/// The folder where the game keeps its data, created when missing: the override, else
/// BANTOVELLE_DATA_DIR, else the platform's per-user data folder of the game.
[[nodiscard]] Result<std::filesystem::path> PersistentDataFolder();
/// The same as if the command line had named `commandLine` (empty: not named).
[[nodiscard]] Result<std::filesystem::path> PersistentDataFolder(
    const std::filesystem::path& commandLine);

/// The folder that holds the running executable.
[[nodiscard]] Result<std::filesystem::path> ExecutableFolder();

}  // namespace platform
