#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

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
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now and tells whether the close succeeded (a late write error can show up here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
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

// A name that no other writer uses at the same time: the process id keeps processes apart,
// the counter keeps threads (and repeated writes) of this process apart. A leftover of a
// process that died mid-write is simply overwritten if its name comes up again.
std::atomic<unsigned> g_temporaryCounter{0};

fs::path TemporaryPathFor(const fs::path& path) {
  std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(g_temporaryCounter.fetch_add(1));
  return path.parent_path() / name;
}

// The command line's data folder (empty when none): written once, under the once flag, then
// only read.
struct DataFolderOverride {
  std::once_flag fixed;
  fs::path folder;
};
DataFolderOverride g_dataFolderOverride;

Result<fs::path> EnsureFolder(const fs::path& folder, const char* origin) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::error_code statError;
  if (!fs::is_directory(folder, statError)) {
    std::string reason = ec ? ec.message() : std::string("it exists and is not a folder");
    return Failure{"cannot use the data folder " + Quoted(folder) + " (from " + origin +
                   "): " + reason};
  }
  return folder;
}

}  // namespace

Result<void> WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  if (!path.has_filename()) return Failure{"cannot write " + Quoted(path) + ": not a file name"};
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::path temporary = TemporaryPathFor(path);

  FileDescriptor file(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (file.get() < 0) return Fail("cannot create a temporary file for", path, errno);

  auto abandon = [&](const char* what) {
    int error = errno;
    ::unlink(temporary.c_str());
    return Fail(what, path, error);
  };
  if (!WriteAll(file.get(), bytes.data(), bytes.size())) return abandon("cannot write");
  // The bytes must be on the disk before the new name points at them; otherwise a power cut
  // right after the rename could leave an empty file under the old name.
  if (::fsync(file.get()) != 0) return abandon("cannot flush");
  if (!file.Close()) return abandon("cannot close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("cannot replace");

  // The rename lives in the folder; flush it too so the new name survives a power cut.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return Fail("cannot open the folder to flush", folder, errno);
  // Some file systems cannot flush a folder (EINVAL); the rename is all they offer.
  if (::fsync(dir.get()) != 0 && errno != EINVAL) {
    return Fail("cannot flush the folder", folder, errno);
  }
  detail::NoteFileWritten();
  return {};
}

Result<void> WriteFileAtomically(const fs::path& path, std::string_view text) {
  return WriteFileAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<std::string> ReadTextFile(const fs::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return Fail("cannot open", path, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Fail("cannot read", path, errno);
  if (S_ISDIR(info.st_mode)) return Fail("cannot read", path, EISDIR);

  std::string text;
  if (S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot read", path, errno);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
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

Result<fs::path> PersistentDataFolder(const fs::path& commandLine) {
  if (!commandLine.empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(commandLine, ec);
    return EnsureFolder(ec ? commandLine : absolute, "--data-dir");
  }
  if (const char* env = std::getenv("BANTOVELLE_DATA_DIR"); env != nullptr && *env != '\0') {
    std::error_code ec;
    fs::path absolute = fs::absolute(env, ec);
    return EnsureFolder(ec ? fs::path(env) : absolute, "BANTOVELLE_DATA_DIR");
  }
  if (auto folder = detail::SdlPreferenceFolder()) {
    return EnsureFolder(*folder, "the per-user data folder");
  }
  return Failure{
      "cannot find a per-user data folder (is HOME set?); name one with --data-dir or "
      "BANTOVELLE_DATA_DIR"};
}

Result<fs::path> ExecutableFolder() {
  if (auto folder = detail::SdlExecutableFolder()) return *folder;
  return Failure{"cannot find the folder of the running executable"};
}

}  // namespace platform
