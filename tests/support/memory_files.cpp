/*
 * Keeps a file system in memory behind calls shaped like the POSIX ones, with -1 and errno on
 * failure. A path leads through names_ to an index in inodes_, where the bytes live, and an open
 * descriptor holds that index with its own offset, so renaming or unlinking a path leaves open
 * descriptors on the same data. Most calls first ask the failWith hook whether to fail. Successful
 * calls that alter names or contents, and syncs, append to changes_ in the order they happen,
 * whereas Put and PutFolder set files up without a hook call or an entry.
 */
#include "tests/support/memory_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace testing_support {
namespace {

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives "." instead of an empty string. The
// loops that climb the folders rely on ending at "/" or ".".
std::string ParentOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

int Refuse(int error) {
  errno = error;
  return -1;
}

}  // namespace

MemoryFiles::MemoryFiles() {
  names_["/"] = NewInode(true);
}

// Climbs from the path itself to the root, adding each folder that has no name yet: "/a/b" adds
// "/a/b", then "/a".
void MemoryFiles::PutFolder(const std::string& path) {
  for (std::string folder = path; folder != "/" && folder != "."; folder = ParentOf(folder)) {
    if (!names_.count(folder)) names_[folder] = NewInode(true);
  }
}

std::vector<std::string> MemoryFiles::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, inode] : names_) {
    if (path != "/") paths.push_back(path);
  }
  return paths;
}

bool MemoryFiles::IsFolder(const std::string& path) const {
  const int inode = InodeAt(path);
  return inode >= 0 && inodes_[inode].folder;
}

// The hook gets the call's name and returns an errno value, or 0 to let the call go ahead.
bool MemoryFiles::Fails(std::string_view call) {
  if (!failWith) return false;
  int error = failWith(call);
  if (error == 0) return false;
  errno = error;
  return true;
}

// The new index is the old size of inodes_. Names, descriptors and changes refer to inodes by
// index, so entries must not be removed or reordered.
int MemoryFiles::NewInode(bool folder) {
  inodes_.push_back({folder, {}});
  return static_cast<int>(inodes_.size()) - 1;
}

void MemoryFiles::Fill(int inode, struct stat* info) const {
  *info = {};
  // Shifted by one so that the root, index 0, doesn't report inode number 0.
  info->st_ino = static_cast<ino_t>(inode + 1);
  info->st_mode = inodes_[inode].folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
  info->st_size = static_cast<off_t>(inodes_[inode].data.size());
  info->st_nlink = 1;
}

void MemoryFiles::Put(const std::string& path, std::string bytes) {
  for (std::string folder = ParentOf(path); folder != "/" && folder != ".";
       folder = ParentOf(folder)) {
    if (!names_.count(folder)) names_[folder] = NewInode(true);
  }
  int inode = InodeAt(path);
  // An existing file keeps its inode, so descriptors already open on it see the new bytes.
  if (inode < 0) names_[path] = inode = NewInode(false);
  inodes_[inode].data = std::move(bytes);
}

std::optional<std::string> MemoryFiles::Get(const std::string& path) const {
  int inode = InodeAt(path);
  if (inode < 0 || inodes_[inode].folder) return std::nullopt;
  return inodes_[inode].data;
}

std::vector<std::string> MemoryFiles::Names(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& [path, inode] : names_) {
    // Takes direct children only: for "/a", "/a/b" counts but "/a/b/c" doesn't.
    if (ParentOf(path) == folder) names.push_back(std::filesystem::path(path).filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

int MemoryFiles::InodeAt(const std::string& path) const {
  auto it = names_.find(path);
  return it == names_.end() ? -1 : it->second;
}

int MemoryFiles::Open(const char* path, int flags, mode_t) {
  if (Fails("open")) return -1;
  int inode = InodeAt(path);
  if (inode >= 0 && (flags & O_CREAT) && (flags & O_EXCL)) return Refuse(EEXIST);
  if (inode < 0) {
    if (!(flags & O_CREAT)) return Refuse(ENOENT);
    int parent = InodeAt(ParentOf(path));
    // Creating a file doesn't create its folder: the parent must already be there, as a folder.
    if (ParentOf(path) != "/" && (parent < 0 || !inodes_[parent].folder)) return Refuse(ENOENT);
    names_[path] = inode = NewInode(false);
    changes_.push_back({.kind = Change::Kind::kCreate, .path = path, .inode = inode});
  }
  if ((flags & O_DIRECTORY) && !inodes_[inode].folder) return Refuse(ENOTDIR);
  // A folder can be opened for reading only, which is enough to pass its descriptor to Fsync.
  if ((flags & O_ACCMODE) != O_RDONLY && inodes_[inode].folder) return Refuse(EISDIR);
  if (flags & O_TRUNC) inodes_[inode].data.clear();
  const int fd = nextFd_++;
  open_[fd] = {inode, 0, path};
  return fd;
}

int MemoryFiles::Fstat(int fd, struct stat* info) {
  auto it = open_.find(fd);
  if (it == open_.end()) return Refuse(EBADF);
  Fill(it->second.inode, info);
  return 0;
}

int MemoryFiles::Lstat(const char* path, struct stat* info) {
  int inode = InodeAt(path);
  if (inode < 0) return Refuse(ENOENT);
  Fill(inode, info);
  return 0;
}

ssize_t MemoryFiles::Read(int fd, void* buffer, size_t size) {
  if (Fails("read")) return -1;
  auto it = open_.find(fd);
  if (it == open_.end()) return Refuse(EBADF);
  const std::string& data = inodes_[it->second.inode].data;
  if (inodes_[it->second.inode].folder) return Refuse(EISDIR);
  // The inner min keeps the unsigned subtraction from wrapping when the file has shrunk below the
  // offset. With 10 bytes, offset 8 and size 4 this gives 2; at offset 12 it gives 0, the end of
  // the file.
  const std::size_t n = std::min(size, data.size() - std::min(data.size(), it->second.offset));
  std::memcpy(buffer, data.data() + it->second.offset, n);
  it->second.offset += n;
  return static_cast<ssize_t>(n);
}

ssize_t MemoryFiles::Write(int fd, const void* data, size_t size) {
  if (Fails("write")) return -1;
  auto it = open_.find(fd);
  if (it == open_.end()) return Refuse(EBADF);
  Descriptor& d = it->second;
  std::string& content = inodes_[d.inode].data;
  const std::string bytes(static_cast<const char*>(data), size);
  // Growing first fills any gap with zero bytes: 3 bytes of content, offset 5 and size 2 give 7
  // bytes, with 3 and 4 zero. It also keeps replace from throwing on an offset past the end.
  if (content.size() < d.offset + size) content.resize(d.offset + size);
  content.replace(d.offset, size, bytes);
  changes_.push_back(
      {.kind = Change::Kind::kWrite, .inode = d.inode, .offset = d.offset, .bytes = bytes});
  d.offset += size;
  return static_cast<ssize_t>(size);
}

int MemoryFiles::Fsync(int fd) {
  if (Fails("fsync")) return -1;
  auto it = open_.find(fd);
  if (it == open_.end()) return Refuse(EBADF);
  if (inodes_[it->second.inode].folder) {
    // A folder's sync is logged by the path it was opened with, a file's by its inode, which stays
    // the same across renames.
    changes_.push_back({.kind = Change::Kind::kFsyncFolder, .path = it->second.path});
  } else {
    changes_.push_back({.kind = Change::Kind::kFsync, .inode = it->second.inode});
  }
  return 0;
}

int MemoryFiles::Close(int fd) {
  // The descriptor goes before the hook is asked, so it is closed even when the call reports a
  // failure.
  if (open_.erase(fd) == 0) return Refuse(EBADF);
  return Fails("close") ? -1 : 0;
}

int MemoryFiles::Rename(const char* from, const char* to) {
  if (Fails("rename")) return -1;
  int inode = InodeAt(from);
  if (inode < 0) return Refuse(ENOENT);
  int target = InodeAt(to);
  if (target >= 0 && inodes_[target].folder != inodes_[inode].folder) return Refuse(EISDIR);
  // Erasing before assigning keeps the name when both paths are equal. A file already at the
  // target loses its name, but its inode stays for open descriptors.
  names_.erase(from);
  names_[to] = inode;
  changes_.push_back({.kind = Change::Kind::kRename, .path = from, .to = to, .inode = inode});
  return 0;
}

int MemoryFiles::Unlink(const char* path) {
  if (Fails("unlink")) return -1;
  int inode = InodeAt(path);
  if (inode < 0) return Refuse(ENOENT);
  if (inodes_[inode].folder) return Refuse(EISDIR);
  names_.erase(path);
  changes_.push_back({.kind = Change::Kind::kUnlink, .path = path, .inode = inode});
  return 0;
}

int MemoryFiles::MakeFolder(const char* path, mode_t) {
  if (Fails("mkdir")) return -1;
  if (InodeAt(path) >= 0) return Refuse(EEXIST);
  int parent = InodeAt(ParentOf(path));
  if (ParentOf(path) != "/" && (parent < 0 || !inodes_[parent].folder)) return Refuse(ENOENT);
  names_[path] = NewInode(true);
  changes_.push_back({.kind = Change::Kind::kMakeFolder, .path = path});
  return 0;
}

int MemoryFiles::ListFolder(const char* path, std::vector<std::string>& names) {
  if (Fails("opendir")) return -1;
  int inode = InodeAt(path);
  if (inode < 0) return Refuse(ENOENT);
  if (!inodes_[inode].folder) return Refuse(ENOTDIR);
  // Appends to the caller's list without clearing it.
  for (std::string& name : Names(path)) names.push_back(std::move(name));
  return 0;
}

}  // namespace testing_support
