// The SDL_mixer backend on SDL's dummy sound driver: channels, volumes, pause and fallback.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/audio/sdl_mixer_library.h"

namespace platform {
namespace {

AudioClipPtr Tone(const std::string& name, double seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 3000 : -3000;
  return AudioClip::FromPcm(name, std::move(samples), 22050, 1);
}

// The mixer the backend loaded, to look at its channels.
const MixerLibrary& Mix() {
  // Takes the loader's result without checking it, so call this after a backend has opened, when
  // the library is known to have loaded.
  return *LoadMixerLibrary().Value();
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // CTest sets it; a hand run may not
    auto opened = SdlMixerBackend::Open();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the mixer
    // without a null check.
    ASSERT_TRUE(opened) << opened.Error();
    mixer = opened.Value();
  }

  // SDL_mixer takes a volume of -1 as a question: it returns the channel's volume and changes
  // nothing.
  static int VolumeOf(int channel) { return Mix().Volume(channel, -1); }

  // Each test gets a fresh fixture, and this reference must go with it: a backend still held
  // elsewhere would make the next Open fail. Sources local to a test body are destroyed before it.
  std::shared_ptr<SdlMixerBackend> mixer;
  // Two seconds is long enough that the clip does not run out while a test is still checking its
  // channel.
  AudioClipPtr loop = Tone("loop", 2.0);
};

TEST_F(SdlMixerBackendTest, MusicPlaysPausesResumesAndStopsOnItsOwnChannel) {
  mixer->Preload(loop);
  // A null clip must be accepted and ignored.
  mixer->Preload(nullptr);
  AudioSource music("music", mixer);
  music.SetClip(loop);
  music.SetLoop(true);
  music.SetVolume(0.3f);
  EXPECT_EQ(mixer->ChannelOf(music), -1) << "no channel before the first Play";
  music.Play();
  int channel = mixer->ChannelOf(music);
  ASSERT_GE(channel, 0);
  ASSERT_LT(channel, SdlMixerBackend::kSourceChannels);
  EXPECT_TRUE(Mix().Playing(channel));
  EXPECT_TRUE(music.IsPlaying());
  // 0.3 * 128 is 38.4, and the fraction is dropped.
  EXPECT_EQ(VolumeOf(channel), 38);  // 0.3 of 128

  // Muting sets the channel to 0 but leaves the source's own volume alone, which is how unmuting
  // can bring back 38.
  music.SetMute(true);
  EXPECT_EQ(VolumeOf(channel), 0);
  EXPECT_FLOAT_EQ(music.Volume(), 0.3f);
  EXPECT_TRUE(music.IsPlaying()) << "muted music runs on unheard";
  music.SetMute(false);
  EXPECT_EQ(VolumeOf(channel), 38);

  music.Pause();
  EXPECT_TRUE(Mix().Paused(channel));
  EXPECT_TRUE(music.IsPaused());
  EXPECT_FALSE(music.IsPlaying());
  music.Resume();
  EXPECT_FALSE(Mix().Paused(channel));
  EXPECT_TRUE(music.IsPlaying());

  music.Pause();
  music.Play();  // starts over, not paused
  EXPECT_FALSE(Mix().Paused(channel));
  EXPECT_TRUE(music.IsPlaying());

  music.Stop();
  EXPECT_FALSE(Mix().Playing(channel));
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.IsPaused());
}

TEST_F(SdlMixerBackendTest, ClipWithoutLoopRunsOut) {
  AudioSource music("music", mixer);
  music.SetClip(Tone("short", 0.05));
  music.Play();
  // Polls in steps of 10 ms. A 0.05 second clip ends after a few of them; the 3 second bound turns
  // a clip that never ends into a failed check instead of a hang.
  for (int waited = 0; music.IsPlaying() && waited < 3000; waited += 10) SDL_Delay(10);
  EXPECT_FALSE(music.IsPlaying());
  music.Pause();
  EXPECT_FALSE(music.IsPaused()) << "nothing left to pause";
}

TEST_F(SdlMixerBackendTest, OneShotsOverlapAndFollowVolumeAndMute) {
  AudioSource sound("sound", mixer);
  sound.SetVolume(0.5f);
  sound.PlayOneShot(loop);
  sound.PlayOneShot(loop);
  // Taken once and reused below, so the mute checks look at the same two channels even after a
  // third shot has started.
  std::vector<int> channels = mixer->OneShotChannelsOf(sound);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_NE(channels[0], channels[1]);
  for (int c : channels) {
    EXPECT_GE(c, SdlMixerBackend::kSourceChannels) << "one-shots keep off the reserved channels";
    EXPECT_EQ(VolumeOf(c), 64);
  }

  sound.SetMute(true);
  for (int c : channels) EXPECT_EQ(VolumeOf(c), 0);
  sound.PlayOneShot(loop);  // started muted
  // The shot started muted is not listed for the source, so the count stays at 2. That is also why
  // unmuting does not reach it.
  EXPECT_EQ(mixer->OneShotChannelsOf(sound).size(), 2u);
  sound.SetMute(false);
  for (int c : channels) EXPECT_EQ(VolumeOf(c), 64);
  int silentOnes = 0;
  // The unlisted shot has to be found by scanning the one-shot channels, which follow directly
  // after the reserved ones, for one that plays at volume 0.
  for (int c = SdlMixerBackend::kSourceChannels;
       c < SdlMixerBackend::kSourceChannels + SdlMixerBackend::kEffectChannels; ++c) {
    if (Mix().Playing(c) && VolumeOf(c) == 0) ++silentOnes;
  }
  EXPECT_EQ(silentOnes, 1) << "a one-shot started muted stays unheard after unmute";
}

TEST_F(SdlMixerBackendTest, MoreOneShotsThanChannelsReuseTheOldest) {
  AudioSource sound("sound", mixer);
  // The last ten shots find no free channel and take over busy ones, so the count stops at
  // kEffectChannels.
  for (int i = 0; i < SdlMixerBackend::kEffectChannels + 10; ++i) sound.PlayOneShot(loop);
  EXPECT_EQ(mixer->OneShotChannelsOf(sound).size(),
            static_cast<std::size_t>(SdlMixerBackend::kEffectChannels));
  AudioSource music("music", mixer);
  music.SetClip(loop);
  music.Play();
  EXPECT_TRUE(music.IsPlaying()) << "a full set of one-shots leaves the music its channel";
}

TEST_F(SdlMixerBackendTest, AGoneSourceGivesItsChannelBack) {
  int first;
  {
    AudioSource music("music", mixer);
    music.SetClip(loop);
    music.Play();
    first = mixer->ChannelOf(music);
  }
  EXPECT_FALSE(Mix().Playing(first)) << "the source's clip stops with it";
  AudioSource next("next", mixer);
  next.SetClip(loop);
  next.Play();
  // Getting the same number again shows that the channel was released, not just halted.
  EXPECT_EQ(mixer->ChannelOf(next), first);
}

TEST_F(SdlMixerBackendTest, ClipsLeftByEveryoneAreFreed) {
  AudioSource sound("sound", mixer);
  // Watches the clip without keeping it alive, so it expires once the mixer has let go too.
  std::weak_ptr<const AudioClip> gone;
  {
    AudioClipPtr shortOne = Tone("short", 0.02);
    gone = shortOne;
    sound.PlayOneShot(shortOne);
  }
  for (int waited = 0; !mixer->OneShotChannelsOf(sound).empty() && waited < 3000; waited += 10) {
    SDL_Delay(10);
  }
  sound.PlayOneShot(Tone("other", 0.02));  // converting a new clip sweeps the cache
  EXPECT_TRUE(gone.expired());
}

TEST(SdlMixerOpenTest, OneAtATimeAndSilenceWithoutACard) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  {
    // The inner scope closes this backend before the driver is changed below; while it is open, a
    // second Open is refused.
    auto first = SdlMixerBackend::Open();
    ASSERT_TRUE(first) << first.Error();
    auto second = SdlMixerBackend::Open();
    ASSERT_FALSE(second);
    EXPECT_NE(second.Error().find("already open"), std::string::npos);
  }

  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  std::string driver = std::getenv("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  ::testing::internal::CaptureStderr();
  auto firstTry = Audio::OpenDevice();
  auto secondTry = Audio::OpenDevice();
  std::string told = ::testing::internal::GetCapturedStderr();
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

  EXPECT_EQ(firstTry->Name(), "silent");
  EXPECT_EQ(secondTry->Name(), "silent");
  EXPECT_NE(told.find("plays silently"), std::string::npos) << told;
  // The first and last positions are equal just when the text occurs once, although two opens
  // failed.
  EXPECT_EQ(told.find("plays silently"), told.rfind("plays silently")) << "said once: " << told;

  // With the driver restored the card opens, so the earlier failures must not be remembered as
  // final.
  auto card = Audio::OpenDevice();
  EXPECT_EQ(card->Name(), "sdl_mixer");
}

// Opened later: a run that never plays never opens the card; the first play opens it with
// the state the source already has, and a preloaded clip plays once converted.
TEST(SdlMixerBackendLater, OpensAtTheFirstPlayWithTheSourcesState) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto mixer = SdlMixerBackend::OpenLater();
  AudioSource music("music", mixer);
  music.SetVolume(0.5f);
  music.SetMute(true);
  music.SetLoop(true);
  music.SetClip(Tone("loop", 1.0));
  // None of the calls up to here may open the card, not even a Pause with a clip set.
  music.Pause();
  EXPECT_FALSE(mixer->IsOpen());
  EXPECT_FALSE(music.IsPlaying());
  music.Play();
  ASSERT_TRUE(mixer->IsOpen());
  const int channel = mixer->ChannelOf(music);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix().Playing(channel));
  EXPECT_EQ(Mix().Volume(channel, -1), 0) << "muted before the card opened, muted on it";
  music.SetMute(false);
  EXPECT_EQ(Mix().Volume(channel, -1), 64);

  AudioClipPtr shot = Tone("shot", 0.2);
  mixer->Preload(shot);
  AudioSource sound("sound", mixer);
  // Follows the Preload with no wait between, and the shot must still hold its channel right away.
  sound.PlayOneShot(shot);
  EXPECT_EQ(mixer->OneShotChannelsOf(sound).size(), 1u);
}

TEST(SdlMixerBackendLater, NeverPlayedNeverOpens) {
  auto mixer = SdlMixerBackend::OpenLater();
  {
    AudioSource music("music", mixer);
    music.SetVolume(0.2f);
    // Neither a Stop with nothing playing nor the source's destruction at the end of this scope
    // may open the card.
    music.Stop();
  }
  EXPECT_FALSE(mixer->IsOpen());
  // The card is free for another backend.
  auto other = SdlMixerBackend::Open();
  EXPECT_TRUE(other) << other.Error();
}

}  // namespace
}  // namespace platform
