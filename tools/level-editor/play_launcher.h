// Play-testing from the editor: the layout goes to a temporary level file and the game's
// window starts on it as the testing level, as a child process started without a shell (the
// path and the file name are handed over as arguments, never parsed by anything). One game
// at a time; the temporary file is removed once the game has closed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "platform/files/result.h"

namespace Zendrix::editor {

class PlayLauncher {
 public:
  /// Starts `game` (the game binary) with `--level-file` on a temporary file holding `levelText`.
  /// Fails, naming the binary or the file, when a game is still running or cannot start.
  platform::Result<void> Play(const std::filesystem::path& game, const std::string& levelText);
  /// True while the game started last is still running; notices its end (and cleans up).
  bool Running();
  /// The exit status of the game that ended last (-1 until one has).
  int LastExitStatus() const { return lastStatus_; }
  /// The temporary level file of the running game (empty when none).
  const std::filesystem::path& LevelFile() const { return levelFile_; }

  PlayLauncher() = default;
  /// Leaves a running game running (its level file then stays in the temporary folder).
  ~PlayLauncher();
  PlayLauncher(const PlayLauncher&) = delete;
  PlayLauncher& operator=(const PlayLauncher&) = delete;

 private:
  pid_t child_ = -1;
  int lastStatus_ = -1;
  std::filesystem::path levelFile_;
};

/// Removes the temporary level files ("bantovelle-play-XXXXXX.json") in `folder` that an
/// editor stopped by a kill (or closed while its game ran) left behind: only regular files of
/// that pattern, of this user, untouched for `staleSeconds` (a game reads its file as it starts).
/// Returns how many were removed.
int RemoveStalePlayFiles(const std::filesystem::path& folder, long staleSeconds = 10 * 60);

/// The game binary beside the running editor ("bantovelle" in the same folder).
platform::Result<std::filesystem::path> GameBesideEditor();

}  // namespace Zendrix::editor
