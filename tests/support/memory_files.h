// A file system in memory behind the file layer, for tests and fuzzers of what reads and writes
// files: folders and regular files (by inode, so a rename moves the file itself), descriptors,
// and a record of every call that changes what is stored, in the order made. A test can make
// any call fail (a full disk), or work out from the record what a power cut between any two
// calls would leave on the disk.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_layer.h"

namespace testing_support {

class MemoryFiles final : public platform::FileLayer {
 public:
  /// One call that changed what is stored.
  struct Change {
    enum class Kind { kCreate, kWrite, kFsync, kRename, kUnlink, kMakeFolder, kFsyncFolder };
    Kind kind;
    /// The file or folder (create, unlink, make folder, fsync folder); the source of a rename.
    std::string path;
    /// The target of a rename.
    std::string to;
    /// The file's inode (create, write, fsync).
    int inode = -1;
    /// A write: where, and what.
    std::size_t offset = 0;
    std::string bytes;
  };

  /// An empty disk: the root folder alone.
  MemoryFiles();
  MemoryFiles(const MemoryFiles&) = default;
  MemoryFiles& operator=(const MemoryFiles&) = default;

  /// Places a regular file (its folders made on the way), without recording anything.
  void Put(const std::string& path, std::string bytes);
  /// Places a folder (and the folders on its way), without recording anything.
  void PutFolder(const std::string& path);
  /// Every path on the disk but the root's, sorted (a folder before what it holds).
  std::vector<std::string> Paths() const;
  /// Whether `path` is a folder.
  bool IsFolder(const std::string& path) const;
  /// The bytes of the regular file at `path`, if there is one.
  std::optional<std::string> Get(const std::string& path) const;
  /// Whether anything (file or folder) is at `path`.
  bool Exists(const std::string& path) const { return names_.count(path) != 0; }
  /// The names in `folder`, sorted.
  std::vector<std::string> Names(const std::string& folder) const;
  /// The inode a path names, or -1.
  int InodeAt(const std::string& path) const;

  /// Every change since the start (or the last ForgetChanges), in order.
  const std::vector<Change>& Changes() const { return changes_; }
  void ForgetChanges() { changes_.clear(); }

  /// Before each call: a non-zero errno makes it fail with that error. Calls are named as the
  /// system calls are: "open", "write", "fsync", "rename", ...
  std::function<int(std::string_view call)> failWith;

  int Open(const char* path, int flags, mode_t mode) override;
  int Fstat(int fd, struct stat* info) override;
  int Lstat(const char* path, struct stat* info) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;
  int MakeFolder(const char* path, mode_t mode) override;
  int ListFolder(const char* path, std::vector<std::string>& names) override;

 private:
  struct Inode {
    bool folder = false;
    std::string data;
  };
  struct Descriptor {
    int inode = -1;
    std::size_t offset = 0;
    std::string path;
  };

  bool Fails(std::string_view call);
  int NewInode(bool folder);
  void Fill(int inode, struct stat* info) const;

  std::vector<Inode> inodes_;
  std::map<std::string, int> names_;  // full path to inode
  std::map<int, Descriptor> open_;
  int nextFd_ = 3;
  std::vector<Change> changes_;
};

}  // namespace testing_support
