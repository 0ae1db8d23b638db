/*
 * Tests the preferences store against real files in temporary folders: what survives a reopening,
 * what happens to damaged files, how failed and refused writes differ, and how stores sharing a
 * folder or belonging to different engines affect each other. Saved values are usually checked by
 * opening a second Preferences on the same folder, which reads what the first one left on disk.
 * Loading problems are reported on stderr by the constructor, so the capture has to start before
 * the store is built. The last test kills a forked writer again and again and compares the file
 * with what that writer had confirmed through a pipe.
 */
#include "platform/prefs/preferences.h"

#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace fs = std::filesystem;
using platform::Preferences;

namespace {

// Bounds the tests' own reads at 1 MiB. The nearly full file built further down must stay within
// it, as it is read back through this limit as well.
constexpr platform::ReadLimit kAnyText{"a test file", 1 << 20};

// A fresh folder for one test, removed with everything in it when the guard leaves scope. Stores
// opened on it should be declared after it, so that they are destroyed first.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "bantovelle-prefs-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
};

// Finds the files that were moved aside. The whole name must match: the date, the time and, when
// that name was already taken, a number, as in prefs.json.damaged-20240131-120000-1.
std::vector<fs::path> DamagedFiles(const fs::path& folder) {
  static const std::regex kName(R"(prefs\.json\.damaged-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (std::regex_match(entry.path().filename().string(), kName)) found.push_back(entry.path());
  }
  return found;
}

// Counts newline characters, so a message counts as one line only if it ends with a newline.
int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

TEST(Preferences, ValuesUnderAnyKeySurviveReopening) {
  TempFolder dir;
  // The keys need JSON escaping or hold UTF-8, and the values reach both ends of int. Length 14
  // takes in the literal's closing NUL, so that key ends in a 0x01 and a zero byte.
  const std::vector<std::pair<std::string, int>> values = {
      {"ZENDRIX_SAVED_LEVEL", 12},
      {"SOUND_KEY", 0},
      {"", 7},
      {"quote \" backslash \\ slash /", -3},
      {std::string("new\nline\ttab\x01", 14), INT_MAX},
      {"caf\xC3\xA9 \xE2\x9C\x93", INT_MIN},
  };
  {
    Preferences store(dir.path);
    for (const auto& [key, value] : values) {
      EXPECT_FALSE(store.HasKey(key));
      // The fallback is returned as long as the key is unset; asking for it must not create an
      // entry.
      EXPECT_EQ(store.GetInt(key, 42), 42);
      ASSERT_TRUE(store.SetInt(key, value).Ok()) << key;
    }
    ASSERT_TRUE(store.SetInt("SOUND_KEY", 1).Ok());  // overwriting keeps one entry
  }
  testing::internal::CaptureStderr();
  // Silence here means that the file was accepted as written, awkward keys included.
  Preferences reopened(dir.path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_EQ(reopened.GetInt(key, 42), key == "SOUND_KEY" ? 1 : value) << key;
  }
  EXPECT_FALSE(reopened.HasKey("MUSIC_KEY"));
  // Keys are compared with their case.
  EXPECT_FALSE(reopened.HasKey("sound_key"));
}

TEST(Preferences, KeyThatIsNotUtf8IsRefused) {
  TempFolder dir;
  Preferences store(dir.path);
  auto set = store.SetInt("bad \xFF key", 1);
  EXPECT_FALSE(set.Ok());
  EXPECT_FALSE(store.HasKey("bad \xFF key"));
  // A refused key leaves no trace: no value in memory and no file, not even an empty one.
  EXPECT_FALSE(fs::exists(store.FilePath()));
}

TEST(Preferences, DamagedFileIsMovedAsideOnceAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The garbage needs its explicit length, since the zero byte would end it early. The big numbers
  // catch a narrowing cast: 4294967296 is 2^32 and would turn into 0, 18446744073709551615 is 2^64
  // - 1 and would turn into -1. -2147483649 is one below INT_MIN.
  const Case cases[] = {
      {"garbage", std::string("\x89\x00\xFF garbage \x01", 13)},
      {"empty", ""},
      {"truncated", R"({"ZENDRIX_SAVED_LEVEL": 4, "SOU)"},
      {"not an object", "[1, 2, 3]"},
      {"text value", R"({"ZENDRIX_SAVED_LEVEL": "4"})"},
      {"fraction", R"({"ZENDRIX_SAVED_LEVEL": 4.5})"},
      {"too big", R"({"ZENDRIX_SAVED_LEVEL": 4294967296})"},
      {"wraps to -1", R"({"ZENDRIX_SAVED_LEVEL": 18446744073709551615})"},
      {"too small", R"({"ZENDRIX_SAVED_LEVEL": -2147483649})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir.path / Preferences::kFileName;
    ASSERT_TRUE(platform::WriteFileAtomically(file, c.bytes).Ok());

    testing::internal::CaptureStderr();
    Preferences store(dir.path);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.HasKey("ZENDRIX_SAVED_LEVEL"));
    // One line for the whole event, naming both the original path and, as checked below, the new
    // one.
    EXPECT_EQ(CountLines(said), 1) << said;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;

    // The damaged bytes are kept, byte for byte, under a time-stamped name.
    std::vector<fs::path> aside = DamagedFiles(dir.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(platform::ReadTextFile(aside[0], kAnyText).Value(), c.bytes);
    EXPECT_NE(said.find(aside[0].string()), std::string::npos) << said;
    // Loading moves the file and writes no replacement; the next successful SetInt creates it.
    EXPECT_FALSE(fs::exists(file));

    // The store works as new, and the kept file is left alone.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.SetInt("ZENDRIX_SAVED_LEVEL", 2).Ok());
    // A second store reads the value from disk, which shows that the write reached the file and
    // not just the first store's memory.
    EXPECT_EQ(Preferences(dir.path).GetInt("ZENDRIX_SAVED_LEVEL"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(DamagedFiles(dir.path).size(), 1u);
  }
}

// A preferences file that is no file to read (a named pipe, a link to an endless device) must
// neither block the start nor fill the memory: it is moved aside like any damaged file.
TEST(Preferences, FileThatIsNotARegularFileIsMovedAside) {
  for (const char* kind : {"named pipe", "link to /dev/zero"}) {
    SCOPED_TRACE(kind);
    TempFolder dir;
    const fs::path file = dir.path / Preferences::kFileName;
    // The first letter picks the case: 'n' is the named pipe. No one opens it for writing, so an
    // ordinary blocking open for reading would hang here.
    if (kind[0] == 'n') {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", file);
    }
    testing::internal::CaptureStderr();
    Preferences store(dir.path);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("must be a regular file"), std::string::npos) << said;
    EXPECT_EQ(DamagedFiles(dir.path).size(), 1u);
    ASSERT_TRUE(store.SetInt("SOUND_KEY", 1).Ok());
    EXPECT_EQ(Preferences(dir.path).GetInt("SOUND_KEY"), 1);
  }
}

TEST(Preferences, DamagedTwiceInOneSecondKeepsBothFiles) {
  TempFolder dir;
  const fs::path file = dir.path / Preferences::kFileName;
  // Each pass puts a damaged file back at the same path and opens a store on it. Within one second
  // both get the same time stamp, so the second must take another name and not replace the first.
  // If the clock ticks in between, the stamps differ and the check still holds.
  for (const char* bytes : {"first", "second"}) {
    ASSERT_TRUE(platform::WriteFileAtomically(file, std::string_view(bytes)).Ok());
    testing::internal::CaptureStderr();
    Preferences store(dir.path);
    testing::internal::GetCapturedStderr();
  }
  std::vector<std::string> kept;
  for (const fs::path& p : DamagedFiles(dir.path))
    kept.push_back(platform::ReadTextFile(p, kAnyText).Value());
  // A folder is listed in no fixed order, so the contents are sorted before comparing.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST(Preferences, FailedWriteKeepsTheValueForTheRunAndSaysSoOnce) {
  TempFolder dir;
  // A file where the store's folder should be: nothing can be written below it.
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path / "blocked", std::string_view("x")).Ok());
  Preferences store(dir.path / "blocked");

  // One capture spans both writes, so the line count shows that the second failure adds no
  // message. Each call still returns its own error.
  testing::internal::CaptureStderr();
  auto first = store.SetInt("MUSIC_KEY", 0);
  auto second = store.SetInt("MUSIC_KEY", 1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(first.Ok());
  EXPECT_FALSE(second.Ok());
  EXPECT_NE(first.Error().find("blocked"), std::string::npos) << first.Error();
  EXPECT_EQ(CountLines(said), 1) << said;
  // The second value is held although neither write reached the disk: the game goes on with the
  // player's latest choice.
  EXPECT_EQ(store.GetInt("MUSIC_KEY"), 1);
}

TEST(Preferences, InMemoryStoreWritesNothing) {
  // Here SetInt reports success, since nothing was meant to reach a disk. A store made by Unsaved
  // also keeps its values in memory but returns an error for each write.
  Preferences store = Preferences::InMemory();
  EXPECT_TRUE(store.SetInt("SOUND_KEY", 0).Ok());
  EXPECT_TRUE(store.HasKey("SOUND_KEY"));
  EXPECT_EQ(store.GetInt("SOUND_KEY", 1), 0);
  EXPECT_TRUE(store.FilePath().empty());
}

TEST(Preferences, EachEngineHasItsStoreInMemoryUnlessOneIsInstalled) {
  TempFolder dir;
  platform::Engine one, two;
  Preferences& own = Preferences::Of(one);
  EXPECT_TRUE(own.FilePath().empty()) << "an engine given no store writes nothing";
  ASSERT_TRUE(own.SetInt("ZENDRIX_SAVED_LEVEL", 5).Ok());
  EXPECT_FALSE(Preferences::Of(two).HasKey("ZENDRIX_SAVED_LEVEL"));

  // Engine two was asked for its store just above, so this also covers installing one after the
  // first use. The returned reference is the store that Of hands out from then on.
  Preferences& file = Preferences::Install(two, Preferences(dir.path / "data"));
  EXPECT_EQ(&Preferences::Of(two), &file);
  EXPECT_EQ(file.FilePath(), dir.path / "data" / Preferences::kFileName);
  ASSERT_TRUE(Preferences::Of(two).SetInt("ZENDRIX_SAVED_LEVEL", 2).Ok());
  EXPECT_EQ(Preferences(dir.path / "data").GetInt("ZENDRIX_SAVED_LEVEL"), 2);
  EXPECT_EQ(Preferences::Of(one).GetInt("ZENDRIX_SAVED_LEVEL"), 5);
}

TEST(Preferences, AStoreWithNoUsableFolderFailsEveryWrite) {
  // The path is only text in the reason given; the test checks that each failed write repeats it.
  Preferences store = Preferences::Unsaved("cannot use the data folder \"/etc/passwd\"");
  for (int value : {2, 3}) {
    auto saved = store.SetInt("ZENDRIX_SAVED_LEVEL", value);
    ASSERT_FALSE(saved.Ok()) << "a value that is on no disk is not saved";
    EXPECT_NE(saved.Error().find("/etc/passwd"), std::string::npos) << saved.Error();
    EXPECT_EQ(store.GetInt("ZENDRIX_SAVED_LEVEL"), value) << "it holds for the run";
  }
}

// Two games on one data folder: each write keeps what the other wrote to keys it never set.
TEST(Preferences, AWriteKeepsAnotherGamesNewerValuesOfKeysItDidNotSet) {
  TempFolder dir;
  ASSERT_TRUE(Preferences(dir.path).SetInt("SOUND_KEY", 1).Ok());
  Preferences earlier(dir.path);  // started first: reads SOUND_KEY 1
  Preferences later(dir.path);
  ASSERT_TRUE(later.SetInt("SOUND_KEY", 0).Ok());
  // This store read SOUND_KEY as 1 but never set it. Its write has to carry over the 0 that the
  // other store has put on disk since; writing out its whole memory would bring back the old 1.
  ASSERT_TRUE(earlier.SetInt("ZENDRIX_SAVED_LEVEL", 2).Ok());
  ASSERT_TRUE(later.SetInt("ZENDRIX_LEVEL_STARS_1", 3).Ok());
  ASSERT_TRUE(earlier.SetInt("ZENDRIX_LEVEL_STARS_1", 2).Ok());  // both set it: the last wins

  Preferences reopened(dir.path);
  EXPECT_EQ(reopened.GetInt("SOUND_KEY", -1), 0);
  EXPECT_EQ(reopened.GetInt("ZENDRIX_SAVED_LEVEL", -1), 2);
  EXPECT_EQ(reopened.GetInt("ZENDRIX_LEVEL_STARS_1", -1), 2);
  EXPECT_EQ(earlier.GetInt("SOUND_KEY", -1), 1) << "a run's own reading does not change under it";
}

TEST(Preferences, AWriteTheReaderWouldRefuseIsRefusedAndTheStoreStaysWritable) {
  TempFolder dir;
  // A store a little under the reader's limit, as years of play could not make it.
  const std::string filler(1000, 'k');
  std::string text = "{\n";
  // Lines of about 1010 bytes are added until fewer than 1100 are left. That ends with n at 1036
  // and a file of 1,048,373 bytes, 203 below 1 MiB, so one more key of 1004 characters cannot fit.
  int n = 0;
  for (; text.size() < (1u << 20) - 1100; ++n)
    text += "  \"" + filler + std::to_string(n) + "\": 1,\n";
  text += "  \"end\": 1\n}\n";
  ASSERT_TRUE(platform::WriteFileAtomically(dir.path / Preferences::kFileName, text).Ok());
  Preferences store(dir.path);
  ASSERT_TRUE(store.HasKey("end"));
  const std::string before = platform::ReadTextFile(store.FilePath(), kAnyText).Value();
  testing::internal::CaptureStderr();
  auto tooMuch = store.SetInt(filler + "last", 1);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(tooMuch.Ok()) << "the file would pass the reader's limit";
  EXPECT_NE(tooMuch.Error().find("1 MiB"), std::string::npos) << tooMuch.Error();
  EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
  // Unlike a value whose write failed, a refused one is not held. If it stayed in memory and went
  // out with the next change, that write would be over the limit too.
  EXPECT_FALSE(store.HasKey(filler + "last"));
  EXPECT_EQ(platform::ReadTextFile(store.FilePath(), kAnyText).Value(), before);
  // A small change still goes through, and the next start reads every value.
  EXPECT_TRUE(store.SetInt(filler + "0", 2).Ok()) << store.GetInt("end");
  testing::internal::CaptureStderr();
  Preferences reopened(dir.path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(reopened.GetInt(filler + "0"), 2);
  // The loop left n one past the last filler key, so n - 1 is the last one written.
  EXPECT_EQ(reopened.GetInt(filler + std::to_string(n - 1)), 1);
}

TEST(Preferences, TheFirstWriteMakesTheFolderChain) {
  TempFolder dir;
  // Opening a store on a missing folder is no error; the missing levels are made when the first
  // value is set.
  Preferences store(dir.path / "a" / "b" / "c");
  ASSERT_TRUE(store.SetInt("MUSIC_KEY", 0).Ok());
  EXPECT_EQ(Preferences(dir.path / "a" / "b" / "c").GetInt("MUSIC_KEY", 1), 0);
}

// A writer killed at any moment leaves a readable file with the last value it confirmed, or
// the one it was writing. The writer is a forked copy of this test process.
TEST(PreferencesCrashSafety, KilledWriterLeavesTheLastConfirmedValueOrTheNext) {
  TempFolder dir;
  const int seed = testing::UnitTest::GetInstance()->random_seed();  // --gtest_random_seed
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(static_cast<unsigned>(seed));
  // The folder and this count outlive the rounds: each new writer continues from the counter that
  // the last one left on disk.
  int confirmed = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each side closes the pipe end it does not use. The parent has to close its write end, or
      // the draining loop after the kill would wait for more data and never see the end of the
      // pipe.
      close(pipeFds[0]);
      Preferences store(dir.path);
      // The child leaves this loop only by the kill or through _exit, which runs no destructors; a
      // normal return would delete the parent's folder and carry on with the remaining tests.
      for (int value = store.GetInt("counter") + 1;; ++value) {
        // Two keys, so that a file mixing two writes would show.
        if (!store.SetInt("counter", value).Ok() ||
            !store.SetInt("twice \"counter\"", 2 * value).Ok())
          _exit(2);
        // The value is sent only after both keys were saved, so whatever the parent reads was
        // confirmed. A write this small enters the pipe whole, so a kill cannot leave half a
        // number.
        if (write(pipeFds[1], &value, sizeof value) != sizeof value) _exit(3);
      }
    }
    close(pipeFds[1]);

    // Let the writer confirm a few values, then kill it at a random moment.
    int wanted = std::uniform_int_distribution<int>(1, 20)(random);
    int value = 0;
    // Also ends when the writer stops early, as read then returns 0; the status check below
    // reports that.
    for (int seen = 0; seen < wanted && read(pipeFds[0], &value, sizeof value) == sizeof value;
         ++seen) {
      confirmed = value;
    }
    usleep(std::uniform_int_distribution<int>(0, 3000)(random));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the writer is gone before the folder is opened again, and gives the
    // status that tells the kill from the writer's own exit codes 2 and 3.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed: " << status;
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
    close(pipeFds[0]);

    testing::internal::CaptureStderr();
    Preferences store(dir.path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Whatever temporary the kill left is gone once the store opens again.
    for (const auto& entry : fs::directory_iterator(dir.path)) {
      EXPECT_EQ(entry.path().filename().string().find(".prefs.json.tmp-"), std::string::npos)
          << entry.path();
    }
    int counter = store.GetInt("counter", -1);
    int twice = store.GetInt("twice \"counter\"", 0);
    // With 7 confirmed, the file may hold 8 if the kill came after the counter was saved but
    // before the pipe was told.
    EXPECT_TRUE(counter == confirmed || counter == confirmed + 1)
        << "confirmed " << confirmed << ", found " << counter;
    // The second key is written after the first: it lags by at most one write.
    EXPECT_TRUE(twice == 2 * counter || twice == 2 * (counter - 1))
        << "counter " << counter << ", twice " << twice;
    // Takes the value on disk, confirmed or not, because the next writer starts from it.
    confirmed = counter;
  }
  // No kill in any round may leave a file that the store takes for damaged.
  EXPECT_TRUE(DamagedFiles(dir.path).empty());
}
