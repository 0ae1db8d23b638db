/*
 * Runs the game as a child process on a level text that need not be saved in the project. Play
 * writes the text to a temporary file and spawns the game on it, Running polls the child and
 * clears up once it has ended, and both share the child's process id and the file's path. One game
 * runs at a time. A file that outlives its launcher is left to RemoveStalePlayFiles, which
 * recognises it by name, owner and age.
 */
#include "tools/level-editor/play_launcher.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

// POSIX leaves this declaration to the program; passing it to posix_spawn gives the game the
// editor's environment.
extern char** environ;

namespace Zendrix::editor {

namespace fs = std::filesystem;
using platform::Failure;

platform::Result<void> PlayLauncher::Play(const fs::path& game, const std::string& levelText) {
  // This call also reaps a game that has ended and deletes its file, so the two members are free
  // to be set again below.
  if (Running()) return Failure{"the game is still running: close it before playing again"};
  std::error_code ec;
  if (!fs::is_regular_file(game, ec) || ::access(game.c_str(), X_OK) != 0) {
    return Failure{"cannot play: there is no game binary at " + game.string() +
                   " (build it, or give another with --game)"};
  }
  std::string pattern = (fs::temp_directory_path(ec) / "bantovelle-play-XXXXXX.json").string();
  // Replaces the XXXXXX in place and creates the file, which reserves the name; 5 is the length of
  // ".json".
  const int fd = ::mkstemps(pattern.data(), 5);
  if (fd < 0) return Failure{"cannot make a temporary level file: " + std::string(strerror(errno))};
  ::close(fd);
  const fs::path file = pattern;
  if (auto written = platform::WriteFileAtomically(file, levelText); !written) {
    fs::remove(file, ec);
    return Failure{"cannot play: " + written.Error()};
  }

  // Named strings, because argv needs writable pointers that stay valid until the spawn returns.
  std::string program = game.string(), option = "--level-file", level = file.string();
  std::vector<char*> argv = {program.data(), option.data(), level.data(), nullptr};
  pid_t pid = -1;
  // Returns the error number itself, hence strerror(failed) and not errno.
  const int failed = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    fs::remove(file, ec);
    return Failure{"cannot start " + program + ": " + std::strerror(failed)};
  }
  child_ = pid;
  levelFile_ = file;
  return {};
}

// Never blocks: with WNOHANG, waitpid gives 0 while the child runs.
bool PlayLauncher::Running() {
  if (child_ <= 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(child_, &status, WNOHANG);
  if (done == 0) return true;
  // A game ended by a signal, or a failed wait, is recorded as -1.
  lastStatus_ = done == child_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  child_ = -1;
  std::error_code ec;
  fs::remove(levelFile_, ec);
  levelFile_.clear();
  return false;
}

PlayLauncher::~PlayLauncher() {
  if (!Running()) return;
  // The game keeps running on its own; it has read its level file by now or will shortly.
}

int RemoveStalePlayFiles(const fs::path& folder, long staleSeconds) {
  constexpr std::string_view kPrefix = "bantovelle-play-", kSuffix = ".json";
  constexpr std::size_t kRandomChars = 6;  // what mkstemps puts in place of XXXXXX
  std::error_code ec;
  int removed = 0;
  const std::time_t now = std::time(nullptr);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length is 16 + 6 + 5 = 27 characters, as in bantovelle-play-a1B2c3.json; testing it
    // first keeps the suffix offset in range.
    if (name.size() != kPrefix.size() + kRandomChars + kSuffix.size() ||
        name.compare(0, kPrefix.size(), kPrefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
      continue;
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link is skipped. A modification time in the
    // future gives a negative age and keeps the file.
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::getuid() || now - info.st_mtime < staleSeconds) {
      continue;
    }
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

platform::Result<fs::path> GameBesideEditor() {
  platform::Result<fs::path> folder = platform::ExecutableFolder();
  if (!folder) return Failure{folder.Error()};
  return folder.Value() / "bantovelle";
}

}  // namespace Zendrix::editor
