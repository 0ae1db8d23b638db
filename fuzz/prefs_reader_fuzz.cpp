// Any bytes as the preferences file, read by the store through a file system in memory: it must
// never crash; the file is either taken whole (and left as it is) or moved aside byte for byte
// with the store starting empty; and what it took survives a write and a second read unchanged
// (reading back what was written and writing it again gives the very same file).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/prefs/preferences.h"
#include "tests/support/memory_files.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "prefs_reader_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

constexpr const char* kFolder = "/data";
constexpr const char* kFile = "/data/prefs.json";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing_support::MemoryFiles disk;
  disk.Put(kFile, bytes);
  platform::Preferences store(kFolder, disk);

  const std::vector<std::string> names = disk.Names(kFolder);
  if (disk.Get(kFile)) {
    if (names.size() != 1 || *disk.Get(kFile) != bytes) Fail("a read changed the file", bytes);
  } else {
    if (names.size() != 1 || names[0].rfind("prefs.json.damaged-", 0) != 0) {
      Fail("a damaged file was not moved aside", bytes);
    }
    if (disk.Get(std::string(kFolder) + "/" + names[0]) != bytes) {
      Fail("the file moved aside is not the file", bytes);
    }
    if (store.HasKey("")) Fail("a damaged file left values behind", bytes);
  }

  // Whatever was taken goes to the disk with one more value, and reads back as it was written.
  if (!store.SetInt("fuzz \"key\"", 7)) Fail("a write to memory failed", bytes);
  const std::string written = disk.Get(kFile).value();
  disk.ForgetChanges();
  platform::Preferences reread(kFolder, disk);
  if (!disk.Get(kFile) || reread.GetInt("fuzz \"key\"", 0) != 7) {
    Fail("the written store does not read back", written);
  }
  if (!reread.SetInt("fuzz \"key\"", 7)) Fail("a second write to memory failed", written);
  if (disk.Get(kFile).value() != written) {
    Fail("the store changed between a write and a read", written + "\n" + *disk.Get(kFile));
  }
  return 0;
}
