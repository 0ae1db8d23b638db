#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/durable_storage.h"
#include "platform/files/sdl_folders.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

Failure Fail(std::string what, const fs::path& path, int error) {
  return Failure{what + " " + Quoted(path) + ": " + std::strerror(error)};
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  FileDescriptor(FileLayer& files, int fd) : files_(files), fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now and tells whether the close succeeded (a late write error can show up here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return files_.Close(fd) == 0;
  }

 private:
  FileLayer& files_;
  int fd_;
};

bool WriteAll(FileLayer& files, int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = files.Write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // a regular file never does this; do not spin if something else does
      errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Temporaries are ".NAME.tmp-PID-N" beside NAME: the process id keeps processes apart, the
// counter keeps threads (and repeated writes) of this process apart.
std::string TemporaryPrefixFor(const fs::path& path) {
  return "." + path.filename().string() + ".tmp-";
}

std::atomic<unsigned> g_temporaryCounter{0};

fs::path TemporaryPathFor(const fs::path& path) {
  std::string name = TemporaryPrefixFor(path) + std::to_string(::getpid()) + "-" +
                     std::to_string(g_temporaryCounter.fetch_add(1));
  return path.parent_path() / name;
}

// Creates a temporary of `path` that did not exist before (a leftover of a dead process that
// had the same id is stepped over, never written into), or gives -1 with errno.
int CreateTemporary(FileLayer& files, const fs::path& path, fs::path& temporary) {
  constexpr int kAttempts = 64;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = TemporaryPathFor(path);
    int fd =
        files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The process id in a temporary's name ("PID-N" after the prefix), or 0 when it is not one.
pid_t TemporaryOwner(std::string_view rest) {
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
  }
  long long pid = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<pid_t>(pid);
}

const char* FileTypeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The command line's data folder (empty when none): written once, under the once flag, then
// only read.
struct DataFolderOverride {
  std::once_flag fixed;
  fs::path folder;
};
DataFolderOverride g_dataFolderOverride;

// Flushes the listing of `folder`; some file systems cannot (EINVAL), and offer no more.
bool FsyncFolder(FileLayer& files, const fs::path& folder, int& error) {
  FileDescriptor dir(files, files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (dir.get() < 0 || (files.Fsync(dir.get()) != 0 && errno != EINVAL)) {
    error = errno;
    return false;
  }
  return true;
}

Result<fs::path> EnsureFolder(const fs::path& folder, const char* origin) {
  if (auto made = MakeFoldersDurably(folder); !made) {
    return Failure{"cannot use the data folder " + Quoted(folder) + " (from " + origin +
                   "): " + made.Error()};
  }
  return folder;
}

}  // namespace

Result<void> WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                                 FileLayer& files) {
  if (!path.has_filename()) return Failure{"cannot write " + Quoted(path) + ": not a file name"};
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::path temporary;
  FileDescriptor file(files, CreateTemporary(files, path, temporary));
  if (file.get() < 0) return Fail("cannot create a temporary file for", path, errno);

  auto abandon = [&](const char* what) {
    int error = errno;
    files.Unlink(temporary.c_str());
    return Fail(what, path, error);
  };
  if (!WriteAll(files, file.get(), bytes.data(), bytes.size())) return abandon("cannot write");
  // The bytes must be on the disk before the new name points at them; otherwise a power cut
  // right after the rename could leave an empty file under the old name.
  if (files.Fsync(file.get()) != 0) return abandon("cannot flush");
  if (!file.Close()) return abandon("cannot close");
  if (files.Rename(temporary.c_str(), path.c_str()) != 0) return abandon("cannot replace");

  // The rename lives in the folder; flush it too so the new name survives a power cut.
  if (int error = 0; !FsyncFolder(files, folder, error)) {
    return Fail("cannot flush the folder", folder, error);
  }
  detail::NoteFileWritten(path, bytes.size());
  return {};
}

Result<void> WriteFileAtomically(const fs::path& path, std::string_view text, FileLayer& files) {
  return WriteFileAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), files);
}

Result<void> MakeFoldersDurably(const fs::path& folder, FileLayer& files) {
  if (!folder.has_relative_path()) return {};  // nothing, or the root: there already
  struct stat info {};
  if (files.Lstat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return {};
    // A link to a folder is a folder to the writes that follow.
    if (S_ISLNK(info.st_mode) && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return {};
    }
    return Failure{Quoted(folder) + " is there and is not a folder"};
  }
  if (errno != ENOENT) return Fail("cannot look at", folder, errno);
  const fs::path parent = folder.parent_path();
  const bool hasParent = !parent.empty() && parent != folder;
  if (hasParent) {
    if (auto made = MakeFoldersDurably(parent, files); !made) return made;
  }
  if (files.MakeFolder(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    return Fail("cannot make the folder", folder, errno);
  }
  int error = 0;
  if (!FsyncFolder(files, hasParent ? parent : fs::path("."), error)) {
    return Fail("cannot flush the folder", hasParent ? parent : fs::path("."), error);
  }
  return {};
}

int RemoveStaleTemporaries(const fs::path& path, FileLayer& files) {
  // A write takes milliseconds; a temporary this old is stale whoever has its process id now.
  constexpr std::time_t kStaleSeconds = 60 * 60;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = TemporaryPrefixFor(path);
  std::vector<std::string> names;
  if (files.ListFolder(folder.c_str(), names) != 0) return 0;
  int removed = 0;
  const std::time_t now = std::time(nullptr);
  for (const std::string& name : names) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const pid_t owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
    if (owner == 0) continue;
    const fs::path temporary = folder / name;
    struct stat info {};
    if (files.Lstat(temporary.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A live process may be writing it right now, this one included (another thread, another
    // engine); a process that is gone never finishes its write.
    const bool ownerGone = owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
    if (!ownerGone && now - info.st_mtime < kStaleSeconds) continue;
    if (files.Unlink(temporary.c_str()) == 0) ++removed;
  }
  return removed;
}

Result<std::string> ReadTextFile(const fs::path& path, ReadLimit limit, FileLayer& files) {
  // Without O_NONBLOCK the open of a named pipe waits for a writer; the type test below then
  // refuses it.
  FileDescriptor file(files, files.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0));
  if (file.get() < 0) return Fail("cannot read", path, errno);
  struct stat info {};
  if (files.Fstat(file.get(), &info) != 0) return Fail("cannot read", path, errno);
  const std::string kind(limit.kind);
  if (!S_ISREG(info.st_mode)) {
    return Failure{"cannot read " + Quoted(path) + ": it is " + FileTypeName(info.st_mode) +
                   ", and " + kind + " must be a regular file"};
  }
  auto tooLarge = [&](std::string size) {
    return Failure{"cannot read " + Quoted(path) + ": it is " + size + ", more than " + kind +
                   " may hold (" + SizeText(limit.maxBytes) + ")"};
  };
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > limit.maxBytes) return tooLarge(std::to_string(size) + " bytes");

  // The file may grow while it is read: take at most one byte more than the limit.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (got > limit.maxBytes)
        return tooLarge("more than " + std::to_string(limit.maxBytes) + " bytes");
      text.resize(std::min(limit.maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
    }
    ssize_t n = files.Read(file.get(), text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot read", path, errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit.maxBytes)
    return tooLarge("more than " + std::to_string(limit.maxBytes) + " bytes");
  text.resize(got);
  return text;
}

std::string SizeText(std::uintmax_t bytes) {
  constexpr std::uintmax_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

Result<void> SetDataFolderOverride(const fs::path& folder) {
  bool set = false;
  std::call_once(g_dataFolderOverride.fixed, [&] {
    std::error_code ec;
    fs::path absolute = folder.empty() ? fs::path() : fs::absolute(folder, ec);
    g_dataFolderOverride.folder = ec ? folder : absolute;
    set = true;
  });
  if (!set) return Failure{"the data folder cannot change once it is in use"};
  return {};
}

Result<fs::path> PersistentDataFolder() {
  std::call_once(g_dataFolderOverride.fixed, [] {});
  return PersistentDataFolder(g_dataFolderOverride.folder);
}

Result<fs::path> PersistentDataFolder(const fs::path& commandLine, const AppIdentity& app) {
  if (!commandLine.empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(commandLine, ec);
    return EnsureFolder(ec ? commandLine : absolute, "--data-dir");
  }
  const std::string& variable = app.dataFolderVariable;
  const char* env = variable.empty() ? nullptr : std::getenv(variable.c_str());
  if (env != nullptr && *env != '\0') {
    std::error_code ec;
    fs::path absolute = fs::absolute(env, ec);
    return EnsureFolder(ec ? fs::path(env) : absolute, variable.c_str());
  }
  std::string nameOne = "name one with --data-dir" + (variable.empty() ? "" : " or " + variable);
  if (app.application.empty()) {
    return Failure{"the program names no per-user data folder; " + nameOne};
  }
  if (auto folder = detail::SdlPreferenceFolder(app.organisation, app.application)) {
    return EnsureFolder(*folder, "the per-user data folder");
  }
  return Failure{"cannot find a per-user data folder (is HOME set?); " + nameOne};
}

Result<fs::path> ExecutableFolder() {
  if (auto folder = detail::SdlExecutableFolder()) return *folder;
  return Failure{"cannot find the folder of the running executable"};
}

}  // namespace platform
