// The calls through which the game reads and replaces its files, one for each system call.
//
// Reading a bounded file, replacing one atomically and tidying what an interrupted replace left
// behind (files.h) all go through a FileLayer. The system's layer (SystemFiles()) hands each call
// to the operating system; a test hands in a layer of its own that records the calls (to work
// out what a power cut between any two of them leaves on the disk) or makes some of them fail
// (a full disk). Every call keeps the shape of its system call: -1 (or a null result) with errno
// set on failure, so that the code above reads the same whichever layer runs.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class FileLayer {
 public:
  virtual ~FileLayer() = default;

  /// open(2): a descriptor, or -1.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  /// fstat(2) of an open descriptor.
  virtual int Fstat(int fd, struct stat* info) = 0;
  /// lstat(2): the entry itself, a link not followed.
  virtual int Lstat(const char* path, struct stat* info) = 0;
  /// read(2): bytes read, 0 at the end, or -1.
  virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
  /// write(2): bytes written (maybe fewer than asked), or -1.
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  /// fsync(2), of a file or of a folder opened with O_DIRECTORY.
  virtual int Fsync(int fd) = 0;
  /// close(2).
  virtual int Close(int fd) = 0;
  /// rename(2): replaces `to` in one step.
  virtual int Rename(const char* from, const char* to) = 0;
  /// unlink(2).
  virtual int Unlink(const char* path) = 0;
  /// mkdir(2) of one folder.
  virtual int MakeFolder(const char* path, mode_t mode) = 0;
  /// The names in a folder, without "." and ".."; -1 when it cannot be listed.
  virtual int ListFolder(const char* path, std::vector<std::string>& names) = 0;
};

/// The operating system's file layer; lives for the whole run.
FileLayer& SystemFiles();

}  // namespace platform
