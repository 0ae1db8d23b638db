// Clips: WAV in and out, Ogg Vorbis in, and the errors of damaged files.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/audio/audio.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Builds WAV files byte by byte in memory, then feeds them to AudioClip to check the decoded
// samples, or the text of the error when the bytes are damaged. The builders nest: whole numbers
// go into chunks, chunks into a body, and the body behind a RIFF header, with any part left out or
// misdeclared on request. Later tests go through the disk, with a recorded Ogg file found from the
// source folder and scratch files in a temporary one. The last test covers a clip whose samples
// arrive from another thread after the clip itself exists.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  return std::vector<std::uint8_t>(values.begin(), values.end());
}

// Low byte first, as WAV stores its numbers: 0x1234 goes out as 34 12. Bits above the sixteenth
// are dropped.
void U16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void U32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
// The declared size is written as given, not taken from the body, so a test can claim more data
// than there is. A body of odd length gets one zero byte after it, which RIFF leaves out of the
// declared size. The tag must have at least four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* tag, const std::vector<std::uint8_t>& body,
           std::uint32_t declaredSize) {
  out.insert(out.end(), tag, tag + 4);
  U32(out, declaredSize);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
}

// The defaults describe a mono, 16-bit PCM file at 8000 Hz, so a case names just what it changes.
// Designated initializers must follow the order of these fields, so moving a field breaks the
// cases below.
struct WavParts {
  int format = 1, channels = 1, rate = 8000, bits = 16;
  std::vector<std::uint8_t> data = {};
  bool withFmt = true, withData = true;
  // Goes in unchanged, so it must bring its own tag, size and padding byte.
  std::vector<std::uint8_t> before = {};  // a chunk to skip ahead of fmt
  // Negative means the real size of the data is declared.
  long dataSizeOverride = -1;
};

std::vector<std::uint8_t> MakeWav(const WavParts& wav) {
  std::vector<std::uint8_t> body;
  body.insert(body.end(), wav.before.begin(), wav.before.end());
  if (wav.withFmt) {
    std::vector<std::uint8_t> fmt;
    U16(fmt, wav.format);
    U16(fmt, wav.channels);
    U32(fmt, wav.rate);
    // Bytes per second, then bytes per frame: 16000 and 2 for the defaults. The division is whole,
    // so 12 bits in mono gives 1 byte per frame.
    U32(fmt, wav.rate * wav.channels * wav.bits / 8);
    U16(fmt, wav.channels * wav.bits / 8);
    U16(fmt, wav.bits);
    // The six fields above add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    Chunk(body, "fmt ", fmt, 16);
  }
  if (wav.withData) {
    auto size = wav.dataSizeOverride >= 0 ? static_cast<std::uint32_t>(wav.dataSizeOverride)
                                          : static_cast<std::uint32_t>(wav.data.size());
    Chunk(body, "data", wav.data, size);
  }
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
  // RIFF counts what follows this field: four bytes of "WAVE" and the chunks. It uses the bytes
  // really present, even when the data chunk declares another size.
  U32(out, 4 + body.size());
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(AudioClipTest, WavRoundTripKeepsEverySample) {
  for (int channels : {1, 2}) {
    std::vector<std::int16_t> samples;
    // Mono climbs from -32768 to 30321. Stereo has 600 values and passes the 16-bit range, where
    // the cast wraps: the last, 93621, becomes 28085.
    for (int i = 0; i < 300 * channels; ++i)
      samples.push_back(static_cast<std::int16_t>(i * 211 - 32768));
    AudioClipPtr clip = AudioClip::FromPcm("tone", samples, 22050, channels);
    auto back = AudioClip::FromWav("tone", clip->EncodeWav());
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value()->Channels(), channels);
    EXPECT_EQ(back.Value()->SampleRate(), 22050);
    EXPECT_EQ(back.Value()->FrameCount(), 300u);
    // With both ends given for both ranges, a difference in length fails too.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), back.Value()->Samples().begin(),
                           back.Value()->Samples().end()));
  }
}

TEST(AudioClipTest, WavEncodingsDecodeTo16Bits) {
  float f[] = {0.5f, -1.0f};
  // The floats are copied in the machine's own byte order, which matches WAV's on a little-endian
  // machine.
  std::vector<std::uint8_t> floats(8);
  std::memcpy(floats.data(), f, 8);
  // Wider samples keep their top 16 bits: 0x1234FF becomes 0x1234. Eight-bit samples are centred
  // on 128, so 255 becomes 127 * 256. In the cut case the file declares 400 bytes but has 5 and a
  // padding byte; a stereo frame takes 4, so one frame comes out and the rest is dropped.
  const struct {
    const char* name;
    WavParts wav;
    std::vector<std::int16_t> expected;
  } cases[] = {
      {"8-bit unsigned", {.bits = 8, .data = Bytes({128, 255, 0})}, {0, 127 * 256, -32768}},
      {"16-bit", {.bits = 16, .data = Bytes({0x34, 0x12, 0x00, 0x80})}, {0x1234, -32768}},
      {"24-bit keeps the top", {.bits = 24, .data = Bytes({0xFF, 0x34, 0x12})}, {0x1234}},
      {"32-bit int", {.bits = 32, .data = Bytes({0, 0, 0xFF, 0x7F})}, {32767}},
      {"32-bit float", {.format = 3, .bits = 32, .data = floats}, {16384, -32768}},
      {"odd chunk before fmt is skipped",
       {.bits = 16,
        .data = Bytes({1, 0}),
        .before = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0}},
       {1}},
      {"a cut data chunk keeps whole frames",
       {.channels = 2, .bits = 16, .data = Bytes({1, 0, 2, 0, 3}), .dataSizeOverride = 400},
       {1, 2}},
  };
  for (const auto& c : cases) {
    auto clip = AudioClip::FromWav("case", MakeWav(c.wav));
    ASSERT_TRUE(clip) << c.name << ": " << clip.Error();
    std::vector<std::int16_t> got(clip.Value()->Samples().begin(), clip.Value()->Samples().end());
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(AudioClipTest, DamagedWavSaysWhatIsWrong) {
  // Each file is spoiled in one way, so the message can be pinned to that fault.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "not a WAV file"},
      {"other format", Bytes({'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}), "not a WAV file"},
      {"no fmt", MakeWav({.data = Bytes({0, 0}), .withFmt = false}), "no format chunk"},
      {"no data", MakeWav({.withData = false}), "no data chunk"},
      {"three channels", MakeWav({.channels = 3, .data = Bytes({0, 0, 0, 0, 0, 0})}), "3 channels"},
      {"zero rate", MakeWav({.rate = 0, .data = Bytes({0, 0})}), "sample rate of 0 Hz"},
      {"ADPCM", MakeWav({.format = 2, .bits = 4, .data = Bytes({0, 0})}), "not supported"},
      {"12 bits", MakeWav({.bits = 12, .data = Bytes({0, 0})}), "not supported"},
      {"no samples", MakeWav({.data = {}}), "holds no sound"},
  };
  for (const auto& c : cases) {
    auto clip = AudioClip::FromWav("bad", c.bytes);
    ASSERT_FALSE(clip) << c.name;
    EXPECT_NE(clip.Error().find(c.message), std::string::npos) << c.name << ": " << clip.Error();
    EXPECT_NE(clip.Error().find("\"bad\""), std::string::npos) << c.name << " names the sound";
  }
}

// Without the environment variable, the tests must run from the source folder to find their data.
fs::path SourceDir() {
  const char* dir = std::getenv("BANTOVELLE_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempFolder {
  fs::path path;
  TempFolder() {
    // The process id keeps parallel runs apart, and the counter keeps apart the folders made
    // within one run.
    static int count = 0;
    path = fs::temp_directory_path() /
           ("bantovelle_audio_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
};

TEST(AudioClipTest, LoadsOggVorbis) {
  auto clip = AudioClip::Load(SourceDir() / "tests/platform/audio/data/tone_440hz_stereo.ogg");
  ASSERT_TRUE(clip) << clip.Error();
  const AudioClip& c = *clip.Value();
  // The name is the file's name without folder or extension.
  EXPECT_EQ(c.Name(), "tone_440hz_stereo");
  EXPECT_EQ(c.Channels(), 2);
  EXPECT_EQ(c.SampleRate(), 22050);
  EXPECT_NEAR(c.LengthSeconds(), 0.25, 0.01);
  // The file holds a 440 Hz sine on the left and its negative on the right.
  auto s = c.Samples();
  int crossings = 0;
  long sum = 0;
  // Samples are interleaved, left at 2 * f and right at 2 * f + 1. The loop starts at 1 because it
  // looks back one frame.
  for (std::size_t f = 1; f < c.FrameCount(); ++f) {
    if ((s[2 * f - 2] < 0) != (s[2 * f] < 0)) ++crossings;
    sum += std::abs(s[2 * f] + s[2 * f + 1]);
  }
  // A sine changes sign twice per period: about 220 crossings in 0.25 s make 110 periods, or 440
  // Hz.
  EXPECT_NEAR(crossings / 2.0 / c.LengthSeconds(), 440.0, 15.0);
  // Vorbis is lossy, so the channels cancel nearly, not exactly; the limit is on the average per
  // frame.
  EXPECT_LT(sum / static_cast<double>(c.FrameCount()), 200.0) << "right is minus left";
}

TEST(AudioClipTest, LoadFailuresNameTheFile) {
  TempFolder temp;
  std::ifstream in(SourceDir() / "tests/platform/audio/data/tone_440hz_stereo.ogg",
                   std::ios::binary);
  std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Also stops the test if the file could not be read, and makes sure the cut at 120 bytes really
  // removes something.
  ASSERT_GT(ogg.size(), 200u);
  // The WAV content needs the s suffix: it holds zero bytes, and a plain literal would end at the
  // first. Its format chunk declares 16 bytes and has one.
  const struct {
    const char* file;
    std::string content;
    const char* message;
  } cases[] = {
      {"notes.wav", "just some text", "not a WAV or Ogg Vorbis file"},
      {"cut.ogg", ogg.substr(0, 120), "not a readable Ogg Vorbis stream"},
      {"scrambled.ogg", "OggS" + std::string(400, '\x5a'), "not a readable Ogg Vorbis stream"},
      {"cut.wav", "RIFF\x10\0\0\0WAVEfmt \x10\0\0\0\x01"s, "format chunk is cut short"},
  };
  for (const auto& c : cases) {
    fs::path path = temp.path / c.file;
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before Load reads it.
    std::ofstream(path, std::ios::binary) << c.content;
    auto clip = AudioClip::Load(path);
    ASSERT_FALSE(clip) << c.file;
    EXPECT_NE(clip.Error().find(c.message), std::string::npos) << c.file << ": " << clip.Error();
    EXPECT_NE(clip.Error().find(path.string()), std::string::npos)
        << c.file << ": " << clip.Error();
  }
  auto missing = AudioClip::Load(temp.path / "missing.ogg");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("missing.ogg"), std::string::npos) << missing.Error();
}

TEST(AudioClipTest, WrittenWavLoadsBack) {
  TempFolder temp;
  // Six samples in two channels make the three frames expected below, with both 16-bit extremes
  // among them.
  AudioClipPtr clip = AudioClip::FromPcm("blip", {0, 1000, -1000, 32767, -32768, 5}, 44100, 2);
  ASSERT_TRUE(clip->WriteWav(temp.path / "blip.wav"));
  auto back = AudioClip::Load(temp.path / "blip.wav");
  ASSERT_TRUE(back) << back.Error();
  EXPECT_EQ(back.Value()->Name(), "blip");
  EXPECT_EQ(back.Value()->FrameCount(), 3u);
  EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(),
                         back.Value()->Samples().begin(), back.Value()->Samples().end()));
  // A missing folder is reported as failure, not created.
  EXPECT_FALSE(clip->WriteWav(temp.path / "no_such_folder" / "blip.wav"));
}

TEST(AudioClipTest, ADeferredClipIsNamedAtOnceAndWaitsForItsSound) {
  std::promise<AudioClipPtr> made;
  int asked = 0;
  AudioClipPtr clip = AudioClip::Deferred("later", made.get_future().share(), [&] { ++asked; });
  EXPECT_EQ(clip->Name(), "later");
  EXPECT_FALSE(clip->IsReady());
  // The delay makes it likely that FrameCount is already waiting when the samples arrive.
  std::thread maker([&made] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    made.set_value(AudioClip::FromPcm("made", {1, 2, 3, 4}, 22050, 2));
  });
  EXPECT_EQ(clip->FrameCount(), 2u);  // waits for the maker
  // Nothing between the thread's start and this join may return early, as a failed ASSERT would:
  // destroying a thread not yet joined ends the program.
  maker.join();
  EXPECT_EQ(asked, 1) << "the first wait asks for the making once";
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Name(), "later") << "the name stays the deferred clip's own";
  // The bytes match although the names differ, so the name is not part of the WAV.
  EXPECT_EQ(clip->EncodeWav(), AudioClip::FromPcm("x", {1, 2, 3, 4}, 22050, 2)->EncodeWav());
  EXPECT_EQ(asked, 1);

  std::promise<AudioClipPtr> none;
  // The future is ready before the clip is made, and a null result reads as a clip of no frames.
  none.set_value(nullptr);
  AudioClipPtr silent = AudioClip::Deferred("none", none.get_future().share());
  EXPECT_TRUE(silent->IsReady());
  EXPECT_EQ(silent->FrameCount(), 0u);
}

}  // namespace
}  // namespace platform
