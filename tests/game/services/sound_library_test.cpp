// The sounds' file in the data folder: what is stored comes back the same, a damaged or foreign
// file is made again and never played, and the worker hands the clips over by name at once.
#include "game/services/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/files/files.h"

namespace Zendrix {
namespace {

namespace fs = std::filesystem;

// Builds a clip whose samples differ from their neighbours, so a lost, shifted or swapped sample
// shows. The length is frames times channels: 50 stereo frames are 100 samples.
platform::AudioClipPtr Clip(const std::string& name, int rate, int channels, int frames) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
  // The cast keeps the low 16 bits: sample 0 is -20000, sample 1 is -12081, and sample 7 is 35433,
  // which wraps to -30103. As 7919 is odd, no value repeats within 65536 samples.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(i * 7919 - 20000);
  return platform::AudioClip::FromPcm(name, std::move(samples), rate, channels);
}

// A small set shaped like the game's: five named clips, then the reflects.
SynthesizedSounds SmallSet() {
  // The clips all have different lengths, so two that changed places are noticed. The background
  // alone is stereo at 22050, which shows that rate and channels are kept for each clip.
  SynthesizedSounds s;
  s.button = Clip("button", 44100, 1, 40);
  s.hitObstacle = Clip("hitObstacle", 44100, 1, 30);
  s.completedLevel = Clip("completedLevel", 44100, 1, 20);
  s.levelFailed = Clip("levelFailed", 44100, 1, 10);
  s.background = Clip("background", 22050, 2, 50);
  s.refused = Clip("refused", 44100, 1, 8);
  s.reflects = {Clip("reflect1", 44100, 1, 5), Clip("reflect2", 44100, 1, 6)};
  return s;
}

// The sizes must match before the loop indexes both lists. A failed ASSERT here leaves only this
// helper, and the calling test goes on.
void ExpectSame(const SynthesizedSounds& a, const SynthesizedSounds& b) {
  const auto x = a.All(), y = b.All();
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i]->Name(), y[i]->Name());
    EXPECT_EQ(x[i]->SampleRate(), y[i]->SampleRate()) << x[i]->Name();
    EXPECT_EQ(x[i]->Channels(), y[i]->Channels()) << x[i]->Name();
    EXPECT_TRUE(std::ranges::equal(x[i]->Samples(), y[i]->Samples())) << x[i]->Name();
  }
}

TEST(SoundFile, WhatIsStoredComesBackTheSame) {
  auto bytes = EncodeSoundFile(SmallSet(), "abc");
  auto back = DecodeSoundFile(bytes, "abc");
  ASSERT_TRUE(back) << back.Error();
  ExpectSame(back.Value(), SmallSet());
}

// Each case must fail with its own reason, not merely fail. The good bytes read under the recipe
// "abd" are refused as another recipe's, although nothing in them is damaged.
TEST(SoundFile, ADamagedOrForeignFileIsNeverTrusted) {
  const std::vector<std::uint8_t> good = EncodeSoundFile(SmallSet(), "abc");
  auto flipped = good;
  // Flips a single bit in the middle, the smallest damage there can be; the size stays the same.
  flipped[flipped.size() / 2] ^= 0x10;
  auto cut = good;
  cut.resize(good.size() - 9);
  auto notOurs = good;
  notOurs[0] = 'X';
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* recipe;
    const char* says;
  } cases[] = {
      {"a sample flipped", flipped, "abc", "checksum"},
      {"cut short", cut, "abc", "checksum"},
      {"another recipe", good, "abd", "another recipe"},
      {"not such a file", notOurs, "abc", "not a file"},
      {"empty", {}, "abc", "not a file"},
  };
  for (const auto& c : cases) {
    auto back = DecodeSoundFile(c.bytes, c.recipe);
    ASSERT_FALSE(back) << c.name;
    EXPECT_NE(back.Error().find(c.says), std::string::npos) << c.name << ": " << back.Error();
  }
}

class SoundLibraryTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run side by side out of each other's
  // folder. It is emptied first, in case an earlier run with the same id left something.
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("bantovelle_library_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

// Each library lives in a block of its own, so it is gone before the next one opens the folder,
// and what the next one finds can come only from the file.
TEST_F(SoundLibraryTest, MadeOnceThenReadBackAndRemadeWhenDamaged) {
  // Another recipe's file is cleared away when this one is stored.
  const fs::path stale = folder / "sounds-0000000000000000.bin";
  std::ofstream(stale) << "old";
  SynthesizedSounds first;
  {
    SoundLibrary library(folder);
    EXPECT_EQ(library.WaitForOrigin(), SoundOrigin::kMade);
    // Copies the set, so its clips can be compared after this library is destroyed.
    first = *library.Sounds();
    EXPECT_GT(first.background->FrameCount(), 0u);
  }
  EXPECT_TRUE(fs::exists(SoundFilePath(folder)));
  EXPECT_FALSE(fs::exists(stale));
  {
    SoundLibrary library(folder);
    EXPECT_EQ(library.WaitForOrigin(), SoundOrigin::kStored);
    ExpectSame(*library.Sounds(), first);
  }
  // One byte wrong in the middle: made again, and the file is good again.
  {
    // Opening for both reading and writing keeps the contents; for writing alone it would empty
    // the file. The block's end closes the stream, so the changed byte is on disk before the next
    // library reads it.
    std::fstream file(SoundFilePath(folder), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(fs::file_size(SoundFilePath(folder)) / 2));
    file.put('\x5a');
  }
  {
    SoundLibrary library(folder);
    EXPECT_EQ(library.WaitForOrigin(), SoundOrigin::kMade);
    ExpectSame(*library.Sounds(), first);
  }
  SoundLibrary again(folder);
  EXPECT_EQ(again.WaitForOrigin(), SoundOrigin::kStored);
}

// The set holds named clips from the start, before there are any samples. Asking a clip for its
// frame count is what starts the work and waits for it, while IsReady only looks.
TEST_F(SoundLibraryTest, ClipsAreNamedAtOnceAndWaitingStartsTheWorker) {
  SoundLibrary library(folder);
  const auto clips = library.Sounds()->All();
  const auto names = SilentGameSounds().All();
  ASSERT_EQ(clips.size(), names.size());
  for (std::size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i]->Name(), names[i]->Name());
  EXPECT_FALSE(library.Sounds()->button->IsReady()) << "nothing runs before Start";
  // Wanting the sound starts the work rather than waiting for ever.
  EXPECT_GT(library.Sounds()->button->FrameCount(), 0u);
  library.WaitForOrigin();
  for (const auto& clip : clips) EXPECT_TRUE(clip->IsReady()) << clip->Name();
}

// Destroying the library settles the clips it never filled: they become ready with no frames, so
// whoever still holds one doesn't wait for ever.
TEST_F(SoundLibraryTest, ALibraryNeverStartedLeavesSilentClips) {
  platform::AudioClipPtr kept;
  {
    SoundLibrary library(folder);
    kept = library.Sounds()->background;
  }
  EXPECT_TRUE(kept->IsReady());
  EXPECT_EQ(kept->FrameCount(), 0u);
  EXPECT_EQ(kept->Name(), "background");
  EXPECT_FALSE(fs::exists(SoundFilePath(folder)));
}

// The folder is not created for the caller. The sounds are made all the same, and the origin tells
// that they were not stored.
TEST_F(SoundLibraryTest, AFolderThatCannotKeepThemStillGivesTheSounds) {
  SoundLibrary library(folder / "missing");
  EXPECT_EQ(library.WaitForOrigin(), SoundOrigin::kMadeOnly);
  EXPECT_GT(library.Sounds()->levelFailed->FrameCount(), 0u);
}

// A run with no data folder (or one that keeps nothing there) keeps its sounds nowhere: never in
// the folder it was started from.
TEST_F(SoundLibraryTest, NoFolderKeepsThemNowhere) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  {
    // The braces matter: with parentheses this line would declare a function, not a library.
    SoundLibrary library{std::filesystem::path()};
    EXPECT_EQ(library.WaitForOrigin(), SoundOrigin::kMadeOnly);
    EXPECT_GT(library.Sounds()->levelFailed->FrameCount(), 0u);
  }
  // Looked at after the library is gone, when it can write no more. The result is kept so that the
  // old current folder is restored before the check, and before TearDown removes this one.
  const bool empty = std::filesystem::is_empty(folder);
  std::filesystem::current_path(here);
  EXPECT_TRUE(empty) << "something was written into the current folder";
}

}  // namespace
}  // namespace Zendrix
