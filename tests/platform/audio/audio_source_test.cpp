// Sources against the silent backend: what they send, and the state they report.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

// Drives AudioSource against a backend that makes no sound but records the calls it is sent, then
// compares those records with the state the source reports. A call goes from the source to its
// backend, which notes the source's name, the call, the clip's name, loop, volume and mute. The
// clips are a constant value for a tenth of a second, since their names are what the records show.
// Other tests cover which output an engine hands out, and what remains of a source after a move.
AudioClipPtr Tone(const std::string& name, int frames = 4410) {
  return AudioClip::FromPcm(name, std::vector<std::int16_t>(frames, 1000), 44100, 1);
}

// GoogleTest builds a new fixture for each test, so records never carry over from one test to
// another.
class AudioSourceTest : public ::testing::Test {
 protected:
  std::shared_ptr<SilentAudioBackend> silent = std::make_shared<SilentAudioBackend>();
  AudioClipPtr music = Tone("background");
  AudioClipPtr click = Tone("button");
};

TEST_F(AudioSourceTest, MusicSequenceIsRecordedAndTracked) {
  AudioSource source("music", silent);
  // The last two fields are the state expected after the call, with the record the call should
  // leave before them.
  struct Step {
    const char* what;
    std::function<void()> call;
    AudioRecord expected;
    bool playing, paused;
  };
  // The steps share one source and run in order, so each expectation rests on those before it: the
  // volume of 0.3 shows in the records of all later steps. Calls that change nothing, such as a
  // second pause, are still recorded. Pausing a stopped source leaves it stopped, not paused, so a
  // later resume starts nothing.
  const Step steps[] = {
      {"set clip",
       [&] { source.SetClip(music); },
       {"music", AudioCall::SetClip, "background", false, 1.0f, false},
       false,
       false},
      {"loop on",
       [&] { source.SetLoop(true); },
       {"music", AudioCall::SetLoop, "background", true, 1.0f, false},
       false,
       false},
      {"play",
       [&] { source.Play(); },
       {"music", AudioCall::Play, "background", true, 1.0f, false},
       true,
       false},
      {"volume",
       [&] { source.SetVolume(0.3f); },
       {"music", AudioCall::SetVolume, "background", true, 0.3f, false},
       true,
       false},
      {"pause",
       [&] { source.Pause(); },
       {"music", AudioCall::Pause, "background", true, 0.3f, false},
       false,
       true},
      {"pause again",
       [&] { source.Pause(); },
       {"music", AudioCall::Pause, "background", true, 0.3f, false},
       false,
       true},
      {"resume",
       [&] { source.Resume(); },
       {"music", AudioCall::Resume, "background", true, 0.3f, false},
       true,
       false},
      {"resume while playing",
       [&] { source.Resume(); },
       {"music", AudioCall::Resume, "background", true, 0.3f, false},
       true,
       false},
      {"pause once more",
       [&] { source.Pause(); },
       {"music", AudioCall::Pause, "background", true, 0.3f, false},
       false,
       true},
      {"play restarts a paused clip",
       [&] { source.Play(); },
       {"music", AudioCall::Play, "background", true, 0.3f, false},
       true,
       false},
      {"stop",
       [&] { source.Stop(); },
       {"music", AudioCall::Stop, "background", true, 0.3f, false},
       false,
       false},
      {"pause when stopped",
       [&] { source.Pause(); },
       {"music", AudioCall::Pause, "background", true, 0.3f, false},
       false,
       false},
      {"resume when stopped",
       [&] { source.Resume(); },
       {"music", AudioCall::Resume, "background", true, 0.3f, false},
       false,
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Cleared before the call, so the single record found afterwards belongs to this step.
    silent->ClearRecords();
    step.call();
    ASSERT_EQ(silent->Records().size(), 1u);
    EXPECT_EQ(silent->Records()[0], step.expected);
    EXPECT_EQ(source.IsPlaying(), step.playing);
    EXPECT_EQ(source.IsPaused(), step.paused);
  }
}

TEST_F(AudioSourceTest, ChangingTheClipStopsItAndNoClipPlaysNothing) {
  AudioSource source("music", silent);
  source.Play();
  EXPECT_FALSE(source.IsPlaying()) << "nothing to play without a clip";
  source.SetClip(music);
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  // Replacing the clip of a playing source stops it; the new clip waits for its own Play.
  source.SetClip(click);
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(nullptr);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // A null clip appears in the records as an empty name.
  EXPECT_EQ(silent->Records().back().clip, "");
}

TEST_F(AudioSourceTest, OneShotsMuteAndVolume) {
  AudioSource sound("sound", silent);
  sound.PlayOneShot(click);
  sound.SetVolume(0.5f);
  sound.SetMute(true);
  sound.PlayOneShot(click);  // muted: plays unheard
  sound.SetMute(false);
  sound.PlayOneShot(nullptr);

  // One-shot records name the clip passed in, while the others name the source's own clip, which
  // is empty here. A muted one-shot is still sent, with the volume at 0.5 and the mute flag set,
  // so muting is not recorded as a volume of zero.
  const std::vector<AudioRecord> expected = {
      {"sound", AudioCall::OneShot, "button", false, 1.0f, false},
      {"sound", AudioCall::SetVolume, "", false, 0.5f, false},
      {"sound", AudioCall::SetMute, "", false, 0.5f, true},
      {"sound", AudioCall::OneShot, "button", false, 0.5f, true},
      {"sound", AudioCall::SetMute, "", false, 0.5f, false},
      {"sound", AudioCall::OneShot, "", false, 0.5f, false},
  };
  EXPECT_EQ(silent->Records(), expected);
  EXPECT_FALSE(sound.IsPlaying()) << "one-shots are not the source's own clip";
}

TEST_F(AudioSourceTest, MuteKeepsTheVolumeAndVolumeIsClamped) {
  AudioSource source("music", silent);
  source.SetVolume(0.3f);
  source.SetMute(true);
  // Volume is the setting and Gain what is heard: muting takes the gain to 0 and leaves the
  // setting, so unmuting brings back 0.3.
  EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
  EXPECT_FLOAT_EQ(source.Gain(), 0.0f);
  source.SetMute(false);
  EXPECT_FLOAT_EQ(source.Gain(), 0.3f);

  // Volumes are held to 0..1, so 1.7 becomes 1 and -0.2 becomes 0. NaN needs its own care, because
  // it compares false with both limits and would slip through a plain clamp; it must come out as
  // 0.
  const struct {
    float in, out;
  } cases[] = {{1.7f, 1.0f},
               {-0.2f, 0.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f},
               {0.25f, 0.25f}};
  for (const auto& c : cases) {
    source.SetVolume(c.in);
    EXPECT_EQ(source.Volume(), c.out) << "SetVolume(" << c.in << ")";
  }
}

TEST_F(AudioSourceTest, ListenerSeesEveryCallEvenWithoutRecords) {
  // Declared before the backend, whose listener refers to it, so it is destroyed after it.
  std::vector<std::string> heard;
  auto quiet = std::make_shared<SilentAudioBackend>(
      [&](const AudioRecord& r) {
        // ToString's result is made a string first so that it can be joined with +.
        heard.push_back(r.source + " " + std::string(ToString(r.call)));
      },
      /*keepRecords=*/false);
  AudioSource sound("sound", quiet);
  sound.PlayOneShot(click);
  sound.SetMute(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"sound one_shot", "sound set_mute"}));
  EXPECT_TRUE(quiet->Records().empty());
}

TEST_F(AudioSourceTest, EachEngineHasItsOutputAndSourcesKeepTheirOwn) {
  Engine one, two;
  // Asking for the output of an engine that has none gives it a silent one, and holding the
  // pointer keeps that output alive for the comparisons below.
  auto before = Audio::SharedOf(one);
  ASSERT_NE(before, nullptr) << "a silent output stands in when none was installed";
  EXPECT_NE(Audio::SharedOf(two), before) << "engines do not share an output";
  EXPECT_EQ(Audio::Install(one, silent), before);
  EXPECT_EQ(&Audio::Of(one), silent.get());
  // The source takes a share of the output current at this moment; a later Install on the engine
  // does not redirect it.
  AudioSource early("sound", Audio::SharedOf(one));
  Audio::Install(one, nullptr);
  early.PlayOneShot(click);  // its output was replaced but lives on with the source
  ASSERT_EQ(silent->Records().size(), 1u);
  EXPECT_EQ(silent->Records()[0].source, "sound");

  AudioSource unbound("sound");  // no output: nothing to send to, nothing breaks
  unbound.PlayOneShot(click);
  unbound.Play();
  EXPECT_FALSE(unbound.IsPlaying());
}

TEST_F(AudioSourceTest, MovedSourceCarriesOnAndTheOldOneIsInert) {
  AudioSource first("music", silent);
  first.SetClip(music);
  first.Play();
  // The new source takes over the name and the playing state without a new Play.
  AudioSource second(std::move(first));
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_EQ(second.Name(), "music");
  // An Id of 0 marks a source that has been moved from.
  EXPECT_EQ(first.Id(), 0u);  // NOLINT: checking the moved-from state on purpose
  // Drops the records of the first Play, so anything found below would come from the moved-from
  // source.
  silent->ClearRecords();
  first.Play();  // NOLINT
  first.PlayOneShot(click);
  EXPECT_TRUE(silent->Records().empty());
  EXPECT_FALSE(first.IsPlaying());
}

}  // namespace
}  // namespace platform
