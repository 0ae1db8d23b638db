// Making written files last. On the desktop a file written with WriteFileAtomically is on the
// disk when the call returns. In the browser the saved-data folder is a copy in memory of the
// browser's storage, which only an asynchronous sync updates: each write marks it, and the
// frame loop syncs at the end of the frame (one sync at a time; a write during a sync is
// synced after it). A small file (the preferences: the saved level, the stars) goes to the
// storage at once as well, in a transaction of its own started during the write, so a tab
// closed right after a win keeps it. The page also syncs when it is hidden or closed. A tab
// killed mid-sync loses at most the writes of that sync; the storage holds the previous state
// whole.
#pragma once

#include <cstddef>
#include <filesystem>

namespace platform::detail {

/// Files of at most this many bytes go to the browser's storage during their write.
inline constexpr std::size_t kStoredAtOnceBytes = 64 * 1024;

/// Notes that a file the game keeps was written at `path`, `bytes` long (called by the file
/// layer).
void NoteFileWritten(const std::filesystem::path& path, std::size_t bytes);

/// Starts syncing what was written since the last sync, if anything was (called at the end of
/// each frame).
void SyncWrittenFiles();

}  // namespace platform::detail
