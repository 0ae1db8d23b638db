/*
 * Passes file calls straight through to POSIX, with the return value and errno as the system left
 * them, so retrying an interrupted or short read or write falls to the caller. Listing a folder is
 * the one call with logic of its own: it walks a directory stream and gathers the names. A single
 * instance, built on the first request, serves the whole process.
 */
#include "platform/files/file_layer.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

class SystemFileLayer final : public FileLayer {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  int Fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
  int Lstat(const char* path, struct stat* info) override { return ::lstat(path, info); }
  ssize_t Read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
  ssize_t Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Close(int fd) override { return ::close(fd); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
  int Unlink(const char* path) override { return ::unlink(path); }
  int MakeFolder(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
  // Appends to `names` without clearing it, so entries from an earlier call stay in front.
  int ListFolder(const char* path, std::vector<std::string>& names) override {
    DIR* dir = ::opendir(path);
    if (dir == nullptr) return -1;
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        // Copies the name, since the next readdir may overwrite the entry.
        names.emplace_back(entry->d_name);
      }
    }
    ::closedir(dir);
    return 0;
  }
};

}  // namespace

FileLayer& SystemFiles() {
  // Holds no state: every call goes straight to the system, from any thread.
  static SystemFileLayer layer;
  return layer;
}

}  // namespace platform
