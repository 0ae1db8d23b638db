#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr platform::ReadLimit kAnyText{"a test file", 1 << 20};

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
  ASSERT_TRUE(platform::WriteFileAtomically(file, all).Ok());
  auto read = platform::ReadTextFile(file, kAnyText);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read.Value(), std::string(all.begin(), all.end()));

  // A shorter text over a longer file leaves exactly the new text.
  ASSERT_TRUE(platform::WriteFileAtomically(file, std::string_view("short\r\n")).Ok());
  EXPECT_EQ(platform::ReadTextFile(file, kAnyText).Value(), "short\r\n");
  ASSERT_TRUE(platform::WriteFileAtomically(file, std::string_view()).Ok());
  EXPECT_EQ(platform::ReadTextFile(file, kAnyText).Value(), "");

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
    ASSERT_FALSE(written.Ok()) << c.name;
    EXPECT_NE(written.Error().find(c.target.string()), std::string::npos)
        << c.name << ": " << written.Error();
  }
  EXPECT_TRUE(fs::is_directory(dir.path / "folder" / "inside"));
  // No temporary file is left behind by the failed replace.
  std::vector<std::string> left = FolderEntries(dir.path);
  EXPECT_EQ(left, std::vector<std::string>{"folder"});
}

TEST(ReadTextFile, MissingFileOrFolderIsAnErrorNamingThePath) {
  TempFolder dir;
  for (const fs::path& path : {dir.path / "nope.txt", dir.path}) {
    auto read = platform::ReadTextFile(path, kAnyText);
    ASSERT_FALSE(read.Ok()) << path;
    EXPECT_NE(read.Error().find(path.string()), std::string::npos) << read.Error();
  }
}

// The names a program gives at start-up; the engine layer has none of its own.
const platform::AppIdentity kApp{.name = "files-test",
                                 .organisation = "SomeStudio",
                                 .application = "SomeGame",
                                 .dataFolderVariable = "SOME_GAME_DATA_DIR"};

TEST(PersistentDataFolder, CommandLineBeatsEnvironmentBeatsPerUserFolder) {
  TempFolder dir;
  ScopedEnv xdg("XDG_DATA_HOME", (dir.path / "xdg").c_str());
  ScopedEnv env("SOME_GAME_DATA_DIR", nullptr);

  // The per-user folder of the program, created on the way.
  auto folder = platform::PersistentDataFolder({}, kApp);
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  EXPECT_EQ(folder.Value(), dir.path / "xdg" / "SomeStudio" / "SomeGame");
  EXPECT_TRUE(fs::is_directory(folder.Value()));

  ScopedEnv set("SOME_GAME_DATA_DIR", (dir.path / "env" / "nested").c_str());
  folder = platform::PersistentDataFolder({}, kApp);
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  EXPECT_EQ(folder.Value(), dir.path / "env" / "nested");
  EXPECT_TRUE(fs::is_directory(folder.Value()));

  folder = platform::PersistentDataFolder(dir.path / "cli", kApp);
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  EXPECT_EQ(folder.Value(), dir.path / "cli");
  EXPECT_TRUE(fs::is_directory(folder.Value()));
}

TEST(PersistentDataFolder, OnlyTheProgramsOwnNamesCount) {
  TempFolder dir;
  ScopedEnv xdg("XDG_DATA_HOME", (dir.path / "xdg").c_str());
  ScopedEnv set("SOME_GAME_DATA_DIR", (dir.path / "env").c_str());

  // A program that names no variable reads none.
  platform::AppIdentity noVariable = kApp;
  noVariable.dataFolderVariable.clear();
  auto folder = platform::PersistentDataFolder({}, noVariable);
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  EXPECT_EQ(folder.Value(), dir.path / "xdg" / "SomeStudio" / "SomeGame");

  // One that names no application has no per-user folder, and says how to name one.
  folder = platform::PersistentDataFolder({}, platform::AppIdentity{});
  ASSERT_FALSE(folder.Ok());
  EXPECT_EQ(folder.Error(), "the program names no per-user data folder; name one with --data-dir");
}

TEST(PersistentDataFolder, TheCommandLinesChoiceIsMadeOnceAndKept) {
  TempFolder dir;
  ScopedEnv env("SOME_GAME_DATA_DIR", nullptr);
  ASSERT_TRUE(platform::SetDataFolderOverride(dir.path / "first").Ok());
  EXPECT_FALSE(platform::SetDataFolderOverride(dir.path / "second").Ok());
  auto folder = platform::PersistentDataFolder();
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  EXPECT_EQ(folder.Value(), dir.path / "first");
}

TEST(PersistentDataFolder, AFileInTheWayIsAnError) {
  TempFolder dir;
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path / "taken", std::string_view("x")).Ok());
  auto folder = platform::PersistentDataFolder(dir.path / "taken");
  ASSERT_FALSE(folder.Ok());
  EXPECT_NE(folder.Error().find((dir.path / "taken").string()), std::string::npos)
      << folder.Error();
}

// Only regular files within the stated limit are read; anything else is refused before a byte
// of it is read (so a named pipe cannot block, a device or a huge file cannot fill the memory),
// with a message that names the file and states the limit.
TEST(ReadTextFile, RefusesWhatIsNotARegularFileWithinItsLimit) {
  TempFolder dir;
  constexpr platform::ReadLimit kLimit{"a test text", 1024};
  const fs::path exact = dir.path / "exact", over = dir.path / "over", sparse = dir.path / "sparse";
  ASSERT_TRUE(platform::WriteFileAtomically(exact, std::string(1024, 'a')).Ok());
  ASSERT_TRUE(platform::WriteFileAtomically(over, std::string(1025, 'a')).Ok());
  // Two gigabytes that take no room: the refusal must come from the size, not from reading.
  std::ofstream{sparse};
  fs::resize_file(sparse, std::uintmax_t{2} << 30);
  const fs::path pipe = dir.path / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path link = dir.path / "zero-link";
  fs::create_symlink("/dev/zero", link);

  auto read = platform::ReadTextFile(exact, kLimit);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read.Value().size(), 1024u);

  struct Case {
    const char* name;
    fs::path path;
    const char* says;
  };
  const Case cases[] = {
      {"one byte over", over, "1025 bytes, more than a test text may hold (1 KiB)"},
      {"sparse 2 GiB", sparse, "2147483648 bytes, more than a test text may hold (1 KiB)"},
      {"named pipe", pipe, "a named pipe, and a test text must be a regular file"},
      {"device", "/dev/zero", "a character device"},
      {"link to a device", link, "a character device"},
      {"folder", dir.path, "a folder"},
  };
  for (const Case& c : cases) {
    auto refused = platform::ReadTextFile(c.path, kLimit);
    ASSERT_FALSE(refused.Ok()) << c.name;
    EXPECT_NE(refused.Error().find(c.path.string()), std::string::npos) << refused.Error();
    EXPECT_NE(refused.Error().find(c.says), std::string::npos) << c.name << ": " << refused.Error();
  }
}

// Temporaries that a killed writer left are removed: only those of the file's own pattern, in
// its own folder, of processes that are gone; a live writer's temporary stays.
TEST(RemoveStaleTemporaries, RemovesOnlyDeadWritersLeftoversOfThatFile) {
  TempFolder dir;
  const fs::path file = dir.path / "prefs.json";
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), live = std::to_string(getppid());
  const std::vector<std::string> stale = {".prefs.json.tmp-" + dead + "-0",
                                          ".prefs.json.tmp-" + dead + "-17"};
  const std::vector<std::string> kept = {
      ".prefs.json.tmp-" + live + "-3",  // a live writer's
      ".other.json.tmp-" + dead + "-0",  // another file's
      ".prefs.json.tmp-" + dead,         // not the pattern
      ".prefs.json.tmp-x-1",
      "prefs.json.tmp-" + dead + "-0",
      "prefs.json",
  };
  for (const auto& name : stale)
    ASSERT_TRUE(platform::WriteFileAtomically(dir.path / name, "x").Ok());
  for (const auto& name : kept)
    ASSERT_TRUE(platform::WriteFileAtomically(dir.path / name, "x").Ok());
  fs::create_directory(dir.path / "sub");
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path / "sub" / stale[0], "x").Ok());

  EXPECT_EQ(platform::RemoveStaleTemporaries(file), 2);
  std::vector<std::string> left = FolderEntries(dir.path);
  std::sort(left.begin(), left.end());
  std::vector<std::string> want = kept;
  want.push_back("sub");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
  EXPECT_TRUE(fs::exists(dir.path / "sub" / stale[0]));
}

// A temporary is always a new file: leftovers that happen to carry the next names (a dead
// process that had this process's id) are stepped over, never written into.
TEST(WriteFileAtomically, NeverWritesIntoAnExistingTemporary) {
  TempFolder dir;
  const fs::path file = dir.path / "data.txt";
  std::vector<std::string> leftovers;
  for (int n = 0; n < 40; ++n) {
    leftovers.push_back(".data.txt.tmp-" + std::to_string(getpid()) + "-" + std::to_string(n));
    ASSERT_EQ(symlink("/nonexistent-target", (dir.path / leftovers.back()).c_str()), 0);
  }
  ASSERT_TRUE(platform::WriteFileAtomically(file, "new").Ok());
  EXPECT_EQ(platform::ReadTextFile(file, kAnyText).Value(), "new");
  for (const auto& name : leftovers) {
    EXPECT_TRUE(fs::is_symlink(dir.path / name)) << name;
  }
  EXPECT_FALSE(fs::exists("/nonexistent-target"));
  EXPECT_EQ(FolderEntries(dir.path).size(), leftovers.size() + 1);
}
