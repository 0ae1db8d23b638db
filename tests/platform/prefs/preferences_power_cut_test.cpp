// Power cuts, not only kills: the store's writes run on a file system in memory that records
// every call; for a cut after each one of them (each create, write, fsync, rename, unlink, folder
// made and folder fsync), every disk that the cut can leave is built and opened. A disk keeps
// what was flushed: a file's bytes as of its last fsync, a folder's names as of its last fsync;
// of what came after, any part: names changed in order up to any point (a name whose folder is
// not on the disk goes with it), and a file's later bytes cut at any length.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "tests/support/memory_files.h"

using platform::Preferences;
using testing_support::MemoryFiles;
using Change = MemoryFiles::Change;

namespace {

constexpr int kFolderEntry = -1;  // the "inode" of a folder in a listing

std::string ParentOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

struct Inode {
  std::string synced, current;
};

// Every disk that a power cut right after the first `count` changes can leave, starting from
// `base`, all of which is on the disk for good.
std::vector<MemoryFiles> DisksAfterPowerCut(const MemoryFiles& base,
                                            const std::vector<Change>& changes, size_t count) {
  std::map<std::string, int> durable, names;  // path to inode, or kFolderEntry
  std::map<int, Inode> inodes;
  for (const std::string& path : base.Paths()) {
    const int inode = base.IsFolder(path) ? kFolderEntry : base.InodeAt(path);
    durable[path] = names[path] = inode;
    if (inode != kFolderEntry) {
      const std::string bytes = base.Get(path).value_or("");
      inodes[inode] = {bytes, bytes};
    }
  }
  std::vector<Change> unflushed;  // name changes not yet flushed with their folder
  for (size_t i = 0; i < count; ++i) {
    const Change& c = changes[i];
    switch (c.kind) {
      case Change::Kind::kCreate:
        names[c.path] = c.inode;
        inodes[c.inode] = {};
        unflushed.push_back(c);
        break;
      case Change::Kind::kMakeFolder:
        names[c.path] = kFolderEntry;
        unflushed.push_back(c);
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
        unflushed.push_back(c);
        break;
      case Change::Kind::kUnlink:
        names.erase(c.path);
        unflushed.push_back(c);
        break;
      case Change::Kind::kFsyncFolder: {
        // The folder's own names are on the disk now, as they stand.
        const auto inFolder = [&](const std::string& path) { return ParentOf(path) == c.path; };
        std::erase_if(durable, [&](const auto& entry) { return inFolder(entry.first); });
        for (const auto& [path, inode] : names) {
          if (inFolder(path)) durable[path] = inode;
        }
        std::erase_if(unflushed, [&](const Change& u) {
          return inFolder(u.path) && (u.kind != Change::Kind::kRename || inFolder(u.to));
        });
        break;
      }
    }
  }

  std::vector<MemoryFiles> disks;
  std::set<std::map<std::string, std::string>> seen;
  for (size_t kept = 0; kept <= unflushed.size(); ++kept) {
    std::map<std::string, int> onDisk = durable;
    for (size_t i = 0; i < kept; ++i) {
      const Change& c = unflushed[i];
      if (c.kind == Change::Kind::kCreate) onDisk[c.path] = c.inode;
      if (c.kind == Change::Kind::kMakeFolder) onDisk[c.path] = kFolderEntry;
      if (c.kind == Change::Kind::kRename) {
        onDisk.erase(c.path);
        onDisk[c.to] = c.inode;
      }
      if (c.kind == Change::Kind::kUnlink) onDisk.erase(c.path);
    }
    // A name whose folder the cut took back is gone with it (the map holds folders first).
    for (auto it = onDisk.begin(); it != onDisk.end();) {
      const std::string parent = ParentOf(it->first);
      const bool folderKept =
          parent == "/" || (onDisk.count(parent) != 0 && onDisk.at(parent) == kFolderEntry);
      it = folderKept ? std::next(it) : onDisk.erase(it);
    }
    // Bytes written since a file's last fsync: any first part of them reached the disk.
    size_t longest = 0;
    for (const auto& [path, inode] : onDisk) {
      if (inode != kFolderEntry) longest = std::max(longest, inodes[inode].current.size());
    }
    for (size_t cut = 0; cut <= longest; ++cut) {
      std::map<std::string, std::string> content;
      for (const auto& [path, inode] : onDisk) {
        if (inode == kFolderEntry) {
          content[path + "/"] = "";
          continue;
        }
        const Inode& node = inodes[inode];
        content[path] = node.current == node.synced
                            ? node.synced
                            : node.current.substr(0, std::max(cut, node.synced.size()));
      }
      if (!seen.insert(content).second) continue;
      MemoryFiles disk;
      for (const auto& [path, bytes] : content) {
        if (path.back() == '/') {
          disk.PutFolder(path.substr(0, path.size() - 1));
        } else {
          disk.Put(path, bytes);
        }
      }
      disks.push_back(disk);
    }
  }
  return disks;
}

// Sets "counter" from `firstValue` to `lastValue` (after `setUp`, which is on the disk for good
// and left it at firstValue - 1, or unset when that is 0) and opens every
// disk a cut anywhere in those writes can leave: each has the last value confirmed (none: -1)
// or the one being written, loads without a word and keeps no temporary.
int CheckEveryCut(const char* folder, const std::function<void(Preferences&)>& setUp,
                  int firstValue, int lastValue, const std::function<void(Preferences&)>& also) {
  MemoryFiles files;
  Preferences store(folder, files);
  setUp(store);
  const MemoryFiles base = files;
  files.ForgetChanges();

  std::vector<size_t> confirmedAt;  // after which change each value was confirmed
  for (int value = firstValue; value <= lastValue; ++value) {
    EXPECT_TRUE(store.SetInt("counter", value).Ok());
    confirmedAt.push_back(files.Changes().size());
  }
  const std::vector<Change> changes = files.Changes();
  const int before = firstValue > 1 ? firstValue - 1 : -1;  // what `setUp` confirmed
  int disksTried = 0;
  for (size_t count = 0; count <= changes.size(); ++count) {
    int confirmed = before;
    int next = firstValue;
    for (size_t v = 0; v < confirmedAt.size(); ++v) {
      if (confirmedAt[v] <= count) {
        confirmed = firstValue + static_cast<int>(v);
        next = confirmed + 1;
      }
    }
    for (MemoryFiles& disk : DisksAfterPowerCut(base, changes, count)) {
      SCOPED_TRACE("cut after " + std::to_string(count) + " of " + std::to_string(changes.size()) +
                   " changes");
      ++disksTried;
      testing::internal::CaptureStderr();
      Preferences reopened(folder, disk);
      const std::string said = testing::internal::GetCapturedStderr();
      const std::string file = std::string(folder) + "/prefs.json";
      EXPECT_EQ(said, "") << "the store did not load: " << disk.Get(file).value_or("(none)");
      const int counter = reopened.GetInt("counter", -1);
      EXPECT_TRUE(counter == confirmed || counter == next)
          << "confirmed " << confirmed << ", found " << counter;
      also(reopened);
      for (const std::string& name : disk.Names(folder)) {
        EXPECT_EQ(name.find(".prefs.json.tmp-"), std::string::npos) << name;
      }
    }
  }
  return disksTried;
}

}  // namespace

TEST(PreferencesPowerCut, EveryDiskACutCanLeaveLoadsWithTheLastConfirmedValueOrTheNext) {
  const int disks = CheckEveryCut(
      "/data",
      [](Preferences& store) {
        ASSERT_TRUE(store.SetInt("other", 7).Ok());
        ASSERT_TRUE(store.SetInt("counter", 1).Ok());
      },
      2, 4, [](Preferences& reopened) { EXPECT_EQ(reopened.GetInt("other", -1), 7); });
  EXPECT_GT(disks, 100);
}

// The first start on a fresh machine makes the whole chain of folders: a value confirmed then
// is on the disk whatever the cut, its folders included.
TEST(PreferencesPowerCut, TheFirstStartsFoldersSurviveACutOnceAValueIsConfirmed) {
  const int disks = CheckEveryCut(
      "/home/player/.local/share/Zendrix/Bantovelle", [](Preferences&) {}, 1, 2,
      [](Preferences&) {});
  EXPECT_GT(disks, 50);
}
