// Power cuts, not only kills: the store's writes run on a file system in memory that records
// every call; for every point between two calls, every disk that a power cut there can leave is
// built and opened. A disk keeps what was flushed: a file's bytes as of its last fsync, the
// folder's names as of its last fsync, and of what came after, any part: names changed in
// order up to any point, and a file's later writes dropped, torn in the middle, or whole.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "tests/support/memory_files.h"

using platform::Preferences;
using testing_support::MemoryFiles;
using Change = MemoryFiles::Change;

namespace {

constexpr const char* kFolder = "/data";
constexpr const char* kFile = "/data/prefs.json";

struct Inode {
  std::string synced, current;
};

// Every disk that a power cut right after the first `count` changes can leave, starting from a
// disk where everything in `base` is on the disk for good.
std::vector<MemoryFiles> DisksAfterPowerCut(const MemoryFiles& base,
                                            const std::vector<Change>& changes, size_t count) {
  std::map<std::string, int> durable, names;
  std::map<int, Inode> inodes;
  for (const std::string& name : base.Names(kFolder)) {
    const std::string path = std::string(kFolder) + "/" + name;
    const int inode = base.InodeAt(path);
    durable[path] = names[path] = inode;
    const std::string bytes = base.Get(path).value_or("");
    inodes[inode] = {bytes, bytes};
  }
  std::vector<Change> unflushedNames;
  for (size_t i = 0; i < count; ++i) {
    const Change& c = changes[i];
    switch (c.kind) {
      case Change::Kind::kCreate:
        names[c.path] = c.inode;
        inodes[c.inode] = {};
        unflushedNames.push_back(c);
        break;
      case Change::Kind::kWrite: {
        std::string& data = inodes[c.inode].current;
        if (data.size() < c.offset + c.bytes.size()) data.resize(c.offset + c.bytes.size());
        data.replace(c.offset, c.bytes.size(), c.bytes);
        break;
      }
      case Change::Kind::kFsync:
        inodes[c.inode].synced = inodes[c.inode].current;
        break;
      case Change::Kind::kRename:
        names.erase(c.path);
        names[c.to] = c.inode;
        unflushedNames.push_back(c);
        break;
      case Change::Kind::kUnlink:
        names.erase(c.path);
        unflushedNames.push_back(c);
        break;
      case Change::Kind::kFsyncFolder:
        durable = names;
        unflushedNames.clear();
        break;
      case Change::Kind::kMakeFolder:
        break;
    }
  }

  std::vector<MemoryFiles> disks;
  std::set<std::map<std::string, std::string>> seen;
  for (size_t kept = 0; kept <= unflushedNames.size(); ++kept) {
    std::map<std::string, int> onDisk = durable;
    for (size_t i = 0; i < kept; ++i) {
      const Change& c = unflushedNames[i];
      if (c.kind == Change::Kind::kCreate) onDisk[c.path] = c.inode;
      if (c.kind == Change::Kind::kRename) {
        onDisk.erase(c.path);
        onDisk[c.to] = c.inode;
      }
      if (c.kind == Change::Kind::kUnlink) onDisk.erase(c.path);
    }
    // Every file's unflushed writes: dropped, torn halfway, or whole (one choice for all files
    // at a time: only the store's own file is read back).
    for (int way = 0; way < 3; ++way) {
      std::map<std::string, std::string> content;
      for (const auto& [path, inode] : onDisk) {
        const Inode& node = inodes[inode];
        std::string bytes = node.current;
        if (way == 0) bytes = node.synced;
        if (way == 1)
          bytes = node.current.substr(0, (node.synced.size() + node.current.size()) / 2);
        content[path] = bytes;
      }
      if (!seen.insert(content).second) continue;
      MemoryFiles disk;
      disk.Put(std::string(kFolder) + "/.keep", "");
      for (const auto& [path, bytes] : content) disk.Put(path, bytes);
      disks.push_back(disk);
    }
  }
  return disks;
}

}  // namespace

TEST(PreferencesPowerCut, EveryDiskACutCanLeaveLoadsWithTheLastConfirmedValueOrTheNext) {
  MemoryFiles files;
  Preferences store(kFolder, files);
  ASSERT_TRUE(store.SetInt("other", 7).Ok());
  ASSERT_TRUE(store.SetInt("counter", 1).Ok());
  const MemoryFiles base = files;  // on the disk for good
  files.ForgetChanges();

  // After which change each value was confirmed (SetInt returned).
  std::vector<size_t> confirmedAt;
  for (int value = 2; value <= 4; ++value) {
    ASSERT_TRUE(store.SetInt("counter", value).Ok());
    confirmedAt.push_back(files.Changes().size());
  }
  const std::vector<Change> changes = files.Changes();
  ASSERT_GE(changes.size(), 12u) << "expected create, write, fsync, rename, folder fsync a value";

  int disksTried = 0;
  for (size_t count = 0; count <= changes.size(); ++count) {
    int confirmed = 1;
    for (size_t v = 0; v < confirmedAt.size(); ++v) {
      if (confirmedAt[v] <= count) confirmed = static_cast<int>(v) + 2;
    }
    for (MemoryFiles& disk : DisksAfterPowerCut(base, changes, count)) {
      SCOPED_TRACE("cut after " + std::to_string(count) + " changes");
      ++disksTried;
      testing::internal::CaptureStderr();
      Preferences reopened(kFolder, disk);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(said, "") << "the store did not load: " << disk.Get(kFile).value_or("(none)");
      const int counter = reopened.GetInt("counter", -1);
      EXPECT_TRUE(counter == confirmed || counter == confirmed + 1)
          << "confirmed " << confirmed << ", found " << counter;
      EXPECT_EQ(reopened.GetInt("other", -1), 7);
      // What the cut left beside the file is tidied away.
      for (const std::string& name : disk.Names(kFolder)) {
        EXPECT_EQ(name.find(".prefs.json.tmp-"), std::string::npos) << name;
      }
    }
  }
  EXPECT_GT(disksTried, 30);
}
