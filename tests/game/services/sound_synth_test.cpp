// The synthesized clips: present, the right length and loudness, clean edges, rising notes.
#include "game/services/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <unistd.h>

namespace Zendrix {
namespace {

// Peak level in decibels below full scale, taken over all channels: a peak of 16384 gives about -6
// dB. The floor of 1 keeps a silent clip at about -90 dB, where the logarithm of zero would be
// minus infinity.
double PeakDb(const platform::AudioClip& clip) {
  int peak = 0;
  for (std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return 20.0 * std::log10(std::max(peak, 1) / 32767.0);
}

// Pitch from the rate of upward zero crossings of one channel over [from, to) seconds.
double Pitch(const platform::AudioClip& clip, double from, double to) {
  auto s = clip.Samples();
  const int ch = clip.Channels();
  std::size_t a = static_cast<std::size_t>(from * clip.SampleRate());
  // A clip shorter than the asked span is measured up to its own end.
  std::size_t b = std::min(clip.FrameCount(), static_cast<std::size_t>(to * clip.SampleRate()));
  std::size_t first = 0, last = 0;
  int rises = 0;
  for (std::size_t f = a + 1; f < b; ++f) {
    // Multiplying the frame by the channel count picks the first channel out of the interleaved
    // samples. Only steps from below zero to zero or above count, so each cycle of a plain wave
    // counts once.
    if (s[(f - 1) * ch] < 0 && s[f * ch] >= 0) {
      if (rises == 0) first = f;
      last = f;
      ++rises;
    }
  }
  // A number of crossings spans one period fewer: 45 crossings over 4410 frames at 44100 Hz give
  // 44 * 44100 / 4410 = 440 Hz. Fewer than two crossings span no period and give 0.
  return rises > 1 ? (rises - 1) * clip.SampleRate() / static_cast<double>(last - first) : 0.0;
}

class SoundSynthTest : public ::testing::Test {
 protected:
  // One synthesis serves the whole suite, so the tests share these clips and must only read them.
  static void SetUpTestSuite() { sounds = new SynthesizedSounds(MakeGameSounds()); }
  static void TearDownTestSuite() {
    delete sounds;
    sounds = nullptr;
  }
  static SynthesizedSounds* sounds;
};
SynthesizedSounds* SoundSynthTest::sounds = nullptr;

TEST_F(SoundSynthTest, EveryClipIsThereWithItsLengthAndLoudness) {
  const struct {
    const char* name;
    platform::AudioClipPtr clip;
    double minSeconds, maxSeconds;
    double minDb, maxDb;
  } cases[] = {
      {"button", sounds->button, 0.03, 0.2, -12.0, -5.0},
      {"hitObstacle", sounds->hitObstacle, 0.1, 0.5, -6.0, -2.5},
      {"completedLevel", sounds->completedLevel, 1.0, 3.0, -4.0, -2.5},
      {"levelFailed", sounds->levelFailed, 0.8, 2.5, -6.0, -2.5},
      {"background", sounds->background, 20.0, 60.0, -12.0, -5.0},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.clip, nullptr) << c.name;
    EXPECT_EQ(c.clip->Name(), c.name);
    EXPECT_GE(c.clip->LengthSeconds(), c.minSeconds) << c.name;
    EXPECT_LE(c.clip->LengthSeconds(), c.maxSeconds) << c.name;
    EXPECT_GE(PeakDb(*c.clip), c.minDb) << c.name;
    EXPECT_LE(PeakDb(*c.clip), c.maxDb) << c.name;
    EXPECT_TRUE(c.clip->SampleRate() == 22050 || c.clip->SampleRate() == 44100) << c.name;
  }
  // Also guards the look at the first reflect further down, which needs the list not to be empty.
  ASSERT_GE(sounds->reflects.size(), 6u);
  for (const auto& r : sounds->reflects) {
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->LengthSeconds(), 0.3) << r->Name();
    EXPECT_LE(r->LengthSeconds(), 2.0) << r->Name();
    EXPECT_GE(PeakDb(*r), -6.0) << r->Name();
    EXPECT_LE(PeakDb(*r), -2.5) << r->Name();
  }
  EXPECT_LT(PeakDb(*sounds->background), PeakDb(*sounds->reflects[0]) - 2.0)
      << "the music stays under the effects";

  // A set drops repeated names, so its size falls below the clip count if two clips share one.
  // Names must differ because the clips are also written to files named after them.
  std::set<std::string> names;
  for (const auto& clip : sounds->All()) names.insert(clip->Name());
  EXPECT_EQ(names.size(), sounds->All().size()) << "every clip has a name of its own";
}

TEST_F(SoundSynthTest, ClipsStartAndEndInSilence) {
  for (const auto& clip : sounds->All()) {
    // The background plays as a loop, so it need not fade at its edges; its seam has a test of its
    // own.
    if (clip == sounds->background) continue;
    auto s = clip->Samples();
    const int ch = clip->Channels();
    for (int c = 0; c < ch; ++c) {
      EXPECT_LE(std::abs(s[c]), 100) << clip->Name() << " starts with a click";
      // The last frame starts one channel count before the end: with 10 stereo samples, channels 0
      // and 1 are at 8 and 9. The limit of 100 is about 0.3% of full scale.
      EXPECT_LE(std::abs(s[s.size() - ch + c]), 100) << clip->Name() << " ends with a click";
    }
  }
}

TEST_F(SoundSynthTest, BackgroundLoopHasNoSeam) {
  const platform::AudioClip& loop = *sounds->background;
  auto s = loop.Samples();
  const int ch = loop.Channels();
  // Signed, so that frame numbers before the start can be used in the wrapping below.
  const long frames = static_cast<long>(loop.FrameCount());
  // Reads the clip as an endless loop. Adding the length after the first remainder brings negative
  // frames into range: with 10 frames, -1 gives 9 and 10 gives 0.
  auto at = [&](long f, int c) {
    return static_cast<double>(s[((f % frames + frames) % frames) * ch + c]);
  };
  auto rms = [&](long from, long count, int c) {
    double sum = 0.0;
    for (long f = from; f < from + count; ++f) sum += at(f, c) * at(f, c);
    return std::sqrt(sum / count);
  };
  const long window = loop.SampleRate() / 1000;  // 1 ms
  for (int c = 0; c < ch; ++c) {
    // The jump from the last sample to the first must look like any other step of the wave.
    double steps = 0.0;
    // Sums the size of every step inside the clip; the seam may be at most three times their
    // average.
    for (long f = 1; f < frames; ++f) steps += std::abs(at(f, c) - at(f - 1, c));
    EXPECT_LE(std::abs(at(0, c) - at(frames - 1, c)), 3.0 * steps / (frames - 1))
        << "channel " << c;
    // And the sound carries on through the seam at its usual level, with no fade to silence.
    std::vector<double> levels;
    for (long f = 0; f + 2 * window <= frames; f += 2 * window)
      levels.push_back(rms(f, 2 * window, c));
    // Only the middle element is put in its sorted place, which is enough to read the median. The
    // median stands for the usual level, little moved by a few very quiet or loud blocks.
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    // Starts one window before the seam and ends one after it, so a fade on either side lowers the
    // level.
    EXPECT_GE(rms(-window, 2 * window, c), 0.4 * levels[levels.size() / 2]) << "channel " << c;
  }
}

TEST_F(SoundSynthTest, ReflectNotesClimbAtTheirPitches) {
  auto configured = ReflectNoteFrequencies();
  ASSERT_EQ(configured.size(), sounds->reflects.size());
  double previous = 0.0;
  for (std::size_t i = 0; i < sounds->reflects.size(); ++i) {
    const platform::AudioClip& note = *sounds->reflects[i];
    // Past the mallet's upper partials, the fundamental rules the crossings.
    double heard = Pitch(note, 0.1, 0.5);
    // Two percent either way: a note set at 440 Hz may be heard from 431.2 to 448.8 Hz.
    EXPECT_NEAR(heard, configured[i], configured[i] * 0.02) << note.Name();
    // A semitone is a ratio of about 1.059, so even the smallest usual step passes, while a
    // repeated or falling note does not. The first note is compared with 0.
    EXPECT_GT(heard, previous * 1.05) << note.Name() << " is at least a step above the last";
    previous = heard;
  }
}

TEST_F(SoundSynthTest, WrittenFilesLoadBackAsTheSameClips) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("bantovelle_sounds_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  auto written = WriteSoundsAsWav(*sounds, folder);
  ASSERT_TRUE(written) << written.Error();
  for (const auto& clip : sounds->All()) {
    auto back = platform::AudioClip::Load(folder / (clip->Name() + ".wav"));
    ASSERT_TRUE(back) << back.Error();
    // Given both ends of both ranges, the comparison also fails when the lengths differ.
    EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(),
                           back.Value()->Samples().begin(), back.Value()->Samples().end()))
        << clip->Name();
  }
  fs::remove_all(folder);
  // The parent folder has just been removed, so the target cannot exist; writing has to report
  // failure, not create the folders.
  EXPECT_FALSE(WriteSoundsAsWav(*sounds, folder / "missing"));
}

TEST_F(SoundSynthTest, SilentSoundsCarryTheSameNamesAndNoSound) {
  SynthesizedSounds silent = SilentGameSounds();
  const auto made = sounds->All(), named = silent.All();
  ASSERT_EQ(named.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Names must match position by position, as the silent set stands in for the made one in the
    // same order.
    EXPECT_EQ(named[i]->Name(), made[i]->Name()) << "clip " << i;
    EXPECT_EQ(named[i]->FrameCount(), 0u) << named[i]->Name();
  }
}

TEST(SoundSynth, AStoppedSynthesisGivesNothing) {
  std::stop_source stop;
  // Requested before the synthesis begins, so the call must return no set at all, not a partly
  // filled one.
  stop.request_stop();
  EXPECT_FALSE(MakeGameSounds(stop.get_token()).has_value());
}

}  // namespace
}  // namespace Zendrix
