// Whole files: durable writes, bounded reads, and the folder where the game keeps its data.
//
// WriteFileAtomically is how the game replaces a file that it must not lose (the preferences,
// the share screenshot): after a crash or a power cut at any moment the file holds either its
// old content or the new one, never a mix and never nothing. The temporary file it writes first
// is created anew (never one that is already there); one left behind by a process that died
// mid-write is removed by RemoveStaleTemporaries, which the file's owner calls when it starts.
//
// ReadTextFile reads only regular files, and only up to the limit that the caller states for
// the kind of file it expects: a device, a named pipe or a file too large is refused before a
// byte of it is read, so no input file can block the game or fill its memory.
//
// All of it goes through a FileLayer (the system's unless a test hands in another). Nothing
// here throws; every failure comes back as a Result whose message names the file.
//
// The persistent data folder is the platform's per-user folder of the running program (its
// organisation and application names, app_identity.h), unless the command line (--data-dir,
// through SetDataFolderOverride) or the program's data-folder environment variable names
// another one; the command line wins over the environment. The
// command line's choice is made once at start-up and never changes after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/app_identity.h"
#include "platform/files/file_layer.h"
#include "platform/files/result.h"

namespace platform {

/// Replaces the file at `path` with `bytes`: they go to a temporary file in the same folder,
/// which is flushed to the disk and renamed over the old file, then the folder is flushed.
/// The folder must exist. On failure the old file is left as it was.
[[nodiscard]] Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes,
                                               FileLayer& files = SystemFiles());
/// The same for a text, written byte for byte.
[[nodiscard]] Result<void> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view text,
                                               FileLayer& files = SystemFiles());

/// Removes the temporary files that WriteFileAtomically of `path` left behind when its process
/// died mid-write: only names of its own pattern (".NAME.tmp-PID-N" beside NAME), only in the
/// folder of `path`, and only of processes that are gone (or, of a live process such as this
/// one, of an age that no write reaches).
/// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path, FileLayer& files = SystemFiles());

/// Makes `folder` and any missing folder on its way, each one flushed into its parent's
/// listing (the parent is fsynced after the folder is made) so that a power cut cannot take back
/// a folder that a later write relies on. A folder that is there already is left alone; an entry
/// on the way that is not a folder fails.
[[nodiscard]] Result<void> MakeFoldersDurably(const std::filesystem::path& folder,
                                              FileLayer& files = SystemFiles());

/// What a read accepts: the kind of file, as messages name it ("a level file"), and the most
/// bytes such a file may hold.
struct ReadLimit {
  std::string_view kind;
  std::size_t maxBytes = 0;
};

/// The whole content of the regular file at `path`, byte for byte (no line-end conversion),
/// when it holds at most `limit.maxBytes`. A folder, a device, a named pipe or a larger file is
/// refused before anything is read, with a message that names the file and states the limit; a
/// named pipe never blocks the call.
[[nodiscard]] Result<std::string> ReadTextFile(const std::filesystem::path& path, ReadLimit limit,
                                               FileLayer& files = SystemFiles());

/// A size for messages: "1 MiB", "64 KiB", "300 bytes".
std::string SizeText(std::uintmax_t bytes);

/// Makes PersistentDataFolder() use `folder` (the --data-dir option), taken relative to the
/// current folder at the time of the call. Only before the data folder is first asked for or
/// set: later it fails and nothing changes.
[[nodiscard]] Result<void> SetDataFolderOverride(const std::filesystem::path& folder);

/// The folder where the game keeps its data, created when missing: the override, else the
/// folder that the program's environment variable names, else its per-user data folder.
[[nodiscard]] Result<std::filesystem::path> PersistentDataFolder();
/// The same as if the command line had named `commandLine` (empty: not named) and `app` were
/// the running program.
[[nodiscard]] Result<std::filesystem::path> PersistentDataFolder(
    const std::filesystem::path& commandLine, const AppIdentity& app = RunningApp());

/// The folder that holds the running executable.
[[nodiscard]] Result<std::filesystem::path> ExecutableFolder();

}  // namespace platform
