#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "bantovelle-files-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
};

// Sets an environment variable for one scope and puts the old value back.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
    if (const char* v = getenv(name.c_str())) old = v;
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  ~ScopedEnv() {
    if (old) {
      setenv(name.c_str(), old->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace

TEST(WriteFileAtomically, ReplacesTheWholeFileAndLeavesNothingElse) {
  TempFolder dir;
  const fs::path file = dir.path / "data.bin";

  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(platform::WriteFileAtomically(file, all).ok());
  auto read = platform::ReadTextFile(file);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), std::string(all.begin(), all.end()));

  // A shorter text over a longer file leaves exactly the new text.
  ASSERT_TRUE(platform::WriteFileAtomically(file, std::string_view("short\r\n")).ok());
  EXPECT_EQ(platform::ReadTextFile(file).value(), "short\r\n");
  ASSERT_TRUE(platform::WriteFileAtomically(file, std::string_view()).ok());
  EXPECT_EQ(platform::ReadTextFile(file).value(), "");

  EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"data.bin"});
}

TEST(WriteFileAtomically, FailuresNameTheFileAndKeepWhatWasThere) {
  TempFolder dir;
  fs::create_directory(dir.path / "folder");
  fs::create_directory(dir.path / "folder" / "inside");

  struct Case {
    const char* name;
    fs::path target;
  };
  const Case cases[] = {
      {"missing folder", dir.path / "missing" / "file.txt"},
      {"target is a folder", dir.path / "folder"},
  };
  for (const Case& c : cases) {
    auto written = platform::WriteFileAtomically(c.target, std::string_view("text"));
    ASSERT_FALSE(written.ok()) << c.name;
    EXPECT_NE(written.error().find(c.target.string()), std::string::npos)
        << c.name << ": " << written.error();
  }
  EXPECT_TRUE(fs::is_directory(dir.path / "folder" / "inside"));
  // No temporary file is left behind by the failed replace.
  std::vector<std::string> left = FolderEntries(dir.path);
  EXPECT_EQ(left, std::vector<std::string>{"folder"});
}

TEST(ReadTextFile, MissingFileOrFolderIsAnErrorNamingThePath) {
  TempFolder dir;
  for (const fs::path& path : {dir.path / "nope.txt", dir.path}) {
    auto read = platform::ReadTextFile(path);
    ASSERT_FALSE(read.ok()) << path;
    EXPECT_NE(read.error().find(path.string()), std::string::npos) << read.error();
  }
}

TEST(PersistentDataFolder, CommandLineBeatsEnvironmentBeatsPerUserFolder) {
  TempFolder dir;
  ScopedEnv xdg("XDG_DATA_HOME", (dir.path / "xdg").c_str());
  ScopedEnv env("BANTOVELLE_DATA_DIR", nullptr);

  // The per-user folder of the game, created on the way.
  auto folder = platform::PersistentDataFolder({});
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), dir.path / "xdg" / "Zendrix" / "Bantovelle");
  EXPECT_TRUE(fs::is_directory(folder.value()));

  ScopedEnv set("BANTOVELLE_DATA_DIR", (dir.path / "env" / "nested").c_str());
  folder = platform::PersistentDataFolder({});
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), dir.path / "env" / "nested");
  EXPECT_TRUE(fs::is_directory(folder.value()));

  folder = platform::PersistentDataFolder(dir.path / "cli");
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), dir.path / "cli");
  EXPECT_TRUE(fs::is_directory(folder.value()));
}

TEST(PersistentDataFolder, TheCommandLinesChoiceIsMadeOnceAndKept) {
  TempFolder dir;
  ScopedEnv env("BANTOVELLE_DATA_DIR", nullptr);
  ASSERT_TRUE(platform::SetDataFolderOverride(dir.path / "first").ok());
  EXPECT_FALSE(platform::SetDataFolderOverride(dir.path / "second").ok());
  auto folder = platform::PersistentDataFolder();
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), dir.path / "first");
}

TEST(PersistentDataFolder, AFileInTheWayIsAnError) {
  TempFolder dir;
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path / "taken", std::string_view("x")).ok());
  auto folder = platform::PersistentDataFolder(dir.path / "taken");
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find((dir.path / "taken").string()), std::string::npos)
      << folder.error();
}
