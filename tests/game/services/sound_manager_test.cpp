/*
 * Runs the sound service inside a small engine, frame by frame, and checks its switches, its music
 * fades and its life across scene loads. A test may fill the preference store, then starts the
 * service, calls it and steps the engine; the results are read from the two audio sources, the
 * store and the recorded audio calls. Fades advance only with engine frames, so the expected
 * volume is worked out from the same time step. The store has to be filled before the service's
 * first frame, which is when the stored switches are taken up.
 */
#include "game/services/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/preference_keys.h"
#include "game/services/services_manager.h"
#include "platform/audio/audio.h"
#include "platform/math/math.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

using platform::AudioCall;
using platform::AudioRecord;
using Zendrix::PreferenceKeys;
using Zendrix::SoundClip;
using Zendrix::SoundManager;

namespace {

constexpr float kFull = SoundManager::kFullMusicVolume;

// A sound service on its own object, over a silent output and an in-memory store. The store
// can be filled before Start() runs the service's first frame.
struct Fixture : testing_support::GameFixture {
  // Null until Start() has run; the component belongs to the engine's object, not to this fixture.
  SoundManager* sound = nullptr;
  SoundClip music{platform::AudioClip::FromPcm("music", std::vector<int16_t>(8, 0), 8000, 1)};
  SoundClip click{platform::AudioClip::FromPcm("click", std::vector<int16_t>(8, 0), 8000, 1)};

  void Start() {
    sound = &h.engine.CreateObject("Sound").AddComponent<SoundManager>();
    h.Step();
  }
  // Gives -1 for a missing key, the same mark the case table uses for a key that is not there.
  int Stored(std::string_view key) const { return prefs.store.GetInt(key, -1); }
  size_t CountCalls(const std::string& source, AudioCall call) const {
    size_t n = 0;
    // The comparison counts as 1 or 0, so n grows only for records that match both the source and
    // the call.
    for (const AudioRecord& r : audio->Records()) n += r.source == source && r.call == call;
    return n;
  }
};

TEST(SoundManager, SwitchesOnFirstStartAndAsStored) {
  struct Case {
    const char* name;
    int storedSound;  // -1: no key
    int storedMusic;
    bool soundOff;
    bool musicOff;
    int soundAfter;  // what is stored after the start
    int musicAfter;
  };
  // Only a stored 0 means off. A missing key is written as 1, while other values such as 5 or -3
  // count as on and stay in the store as they are.
  const Case cases[] = {
      {"empty store", -1, -1, false, false, 1, 1},
      {"both off", 0, 0, true, true, 0, 0},
      {"5 counts as on", 5, 0, false, true, 5, 0},
      {"negative counts as on", 1, -3, false, false, 1, -3},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Skipping -1 leaves the key out altogether, which is not the same as storing a value that
    // means on.
    if (c.storedSound != -1) (void)f.prefs.store.SetInt(PreferenceKeys::SOUND_PPK, c.storedSound);
    if (c.storedMusic != -1) (void)f.prefs.store.SetInt(PreferenceKeys::MUSIC_PPK, c.storedMusic);
    f.Start();
    EXPECT_EQ(f.sound->IsSoundOff(), c.soundOff) << c.name;
    EXPECT_EQ(f.sound->IsMusicOff(), c.musicOff) << c.name;
    EXPECT_EQ(f.sound->soundSource.Mute(), c.soundOff) << c.name;
    EXPECT_EQ(f.sound->musicSource.Mute(), c.musicOff) << c.name;
    EXPECT_EQ(f.Stored(PreferenceKeys::SOUND_PPK), c.soundAfter) << c.name;
    EXPECT_EQ(f.Stored(PreferenceKeys::MUSIC_PPK), c.musicAfter) << c.name;
  }
}

TEST(SoundManager, TogglingStoresTheFlippedSwitchAndMutes) {
  Fixture f;
  (void)f.prefs.store.SetInt(PreferenceKeys::SOUND_PPK, 5);
  f.Start();
  f.sound->ToggleSound();
  // The flip goes by on or off, not by the number: 5 becomes 0 here, and the next toggle stores 1,
  // not the earlier 5.
  EXPECT_EQ(f.Stored(PreferenceKeys::SOUND_PPK), 0);
  EXPECT_TRUE(f.sound->soundSource.Mute());
  // One-shots still play while off, muted: they are not heard later.
  f.audio->ClearRecords();
  f.sound->PlayOneSound(f.click);
  ASSERT_EQ(f.audio->Records().size(), 1u);
  EXPECT_EQ(f.audio->Records()[0].clip, "click");
  EXPECT_TRUE(f.audio->Records()[0].mute);
  f.sound->ToggleSound();
  EXPECT_EQ(f.Stored(PreferenceKeys::SOUND_PPK), 1);
  EXPECT_FALSE(f.sound->soundSource.Mute());

  f.sound->ToggleMusic();
  EXPECT_EQ(f.Stored(PreferenceKeys::MUSIC_PPK), 0);
  EXPECT_TRUE(f.sound->musicSource.Mute());
  EXPECT_FALSE(f.sound->soundSource.Mute());
}

TEST(SoundManager, MusicOffLoadsNothingAndSwitchingOnLaterStartsNothing) {
  Fixture f;
  (void)f.prefs.store.SetInt(PreferenceKeys::MUSIC_PPK, 0);
  f.Start();
  // Remembered before the call, so the test can tell that a refused PlayMusic leaves the volume
  // alone without assuming what it starts at.
  const float volume = f.sound->musicSource.Volume();
  f.audio->ClearRecords();
  f.sound->PlayMusic(f.music, 0.5f);
  // Forty frames give a fade started by mistake the time to show itself in the volume or the
  // records.
  f.h.Step(40);
  EXPECT_TRUE(f.audio->Records().empty());
  EXPECT_EQ(f.sound->musicSource.Clip(), nullptr);
  EXPECT_EQ(f.sound->musicSource.Volume(), volume);
  // Switching on only lifts the mute. The earlier request was dropped, not kept for later, so the
  // music needs a new PlayMusic.
  f.sound->ToggleMusic();
  EXPECT_FALSE(f.sound->musicSource.Mute());
  EXPECT_FALSE(f.sound->musicSource.IsPlaying());
  f.sound->PlayMusic(f.music, 0.5f);
  EXPECT_TRUE(f.sound->musicSource.IsPlaying());
}

TEST(SoundManager, MusicSwitchedOffWhilePlayingRunsOnUnheard) {
  Fixture f;
  f.Start();
  f.sound->PlayMusic(f.music, 0.5f);
  f.h.Step(10);
  f.sound->ToggleMusic();
  EXPECT_TRUE(f.sound->musicSource.Mute());
  EXPECT_TRUE(f.sound->musicSource.IsPlaying());
  f.h.Step(10);
  f.sound->ToggleMusic();
  EXPECT_FALSE(f.sound->musicSource.Mute());
  EXPECT_TRUE(f.sound->musicSource.IsPlaying());
  EXPECT_EQ(f.CountCalls("music", AudioCall::Play), 1u);  // heard again at its place, not restarted
}

TEST(SoundManager, PlayMusicLoopsFromTheStartAndRisesFrameByFrame) {
  Fixture f;
  f.Start();
  f.sound->PlayMusic(f.music, 0.5f);
  EXPECT_EQ(f.sound->musicSource.Clip(), f.music.AudioClip());
  EXPECT_TRUE(f.sound->musicSource.Loop());
  EXPECT_TRUE(f.sound->musicSource.IsPlaying());
  // The first step ran at once with the last frame's time step; then one step a frame.
  float t = testing_support::Harness::kStep;
  EXPECT_FLOAT_EQ(f.sound->musicSource.Volume(), platform::Lerp(0.0f, kFull, t / 0.5f));
  // With a step of 1/60 s, 30 steps make the 0.5 s rise; one has already run inside PlayMusic,
  // which leaves 29 frames. Rounding in the summed time may add one more, hence the lower bound
  // below.
  int frames = 0;
  while (t < 0.5f) {
    f.h.Step();
    t += testing_support::Harness::kStep;
    ++frames;
    ASSERT_FLOAT_EQ(f.sound->musicSource.Volume(), platform::Lerp(0.0f, kFull, t / 0.5f))
        << "frame " << frames;
  }
  EXPECT_EQ(f.sound->musicSource.Volume(), kFull);
  EXPECT_GE(frames, 29);
  // A volume the rise would not write: if a routine were still running, the next three frames
  // would overwrite it.
  f.sound->musicSource.SetVolume(0.1f);
  f.h.Step(3);
  EXPECT_EQ(f.sound->musicSource.Volume(), 0.1f) << "the rise should have ended";
}

TEST(SoundManager, StopMusicSilencesAtOnceAndFallsFromTheCurrentVolumeToZero) {
  Fixture f;
  f.Start();
  f.sound->PlayMusic(f.music, 0.5f);
  // Longer than the 0.5 s rise, so no routine is left to overwrite the 0.2 set next.
  f.h.StepSeconds(0.6f);
  f.sound->musicSource.SetVolume(0.2f);
  f.sound->StopMusic(0.25f);
  // Playback ends at the call itself; only the volume takes the 0.25 s to come down.
  EXPECT_FALSE(f.sound->musicSource.IsPlaying());
  float t = testing_support::Harness::kStep;
  // Like the rise, the fall takes its first step inside the call. It starts from the 0.2 found on
  // the source, not from full volume: halfway, at 0.125 s, it would be at 0.1.
  EXPECT_FLOAT_EQ(f.sound->musicSource.Volume(), platform::Lerp(0.2f, 0.0f, t / 0.25f));
  while (t < 0.25f) {
    f.h.Step();
    t += testing_support::Harness::kStep;
    ASSERT_FLOAT_EQ(f.sound->musicSource.Volume(), platform::Lerp(0.2f, 0.0f, t / 0.25f));
  }
  EXPECT_EQ(f.sound->musicSource.Volume(), 0.0f);

  // A rise of 0 s starts playback and leaves the volume where the fall left it.
  f.sound->PlayMusic(f.music, 0.0f);
  f.h.Step(3);
  EXPECT_TRUE(f.sound->musicSource.IsPlaying());
  EXPECT_EQ(f.sound->musicSource.Volume(), 0.0f);
}

TEST(SoundManager, ARiseDuringAFallSharesTheVolumeUntilEachEnds) {
  Fixture f;
  f.Start();
  f.sound->PlayMusic(f.music, 0.5f);
  f.h.StepSeconds(0.6f);
  f.sound->StopMusic(0.5f);
  f.h.Step(10);
  const float fallen = f.sound->musicSource.Volume();
  // Strictly between the two ends, which shows that the fall is still under way when the new rise
  // begins.
  EXPECT_LT(fallen, kFull);
  EXPECT_GT(fallen, 0.0f);
  // The rise starts from near 0 although the fall has not ended; it began later, so in each
  // frame its write comes last and stands.
  f.sound->PlayMusic(f.music, 0.5f);
  EXPECT_LT(f.sound->musicSource.Volume(), 0.02f);
  float t = testing_support::Harness::kStep;
  for (int i = 0; i < 10; ++i) {
    f.h.Step();
    t += testing_support::Harness::kStep;
    ASSERT_FLOAT_EQ(f.sound->musicSource.Volume(), platform::Lerp(0.0f, kFull, t / 0.5f));
  }
  // Lets both routines finish. The fall ends first, so its last write of 0 must not be what
  // remains.
  f.h.StepSeconds(0.5f);
  EXPECT_EQ(f.sound->musicSource.Volume(), kFull);
}

TEST(SoundManager, PauseAndResumeHoldTheMusicWhereItIs) {
  Fixture f;
  f.Start();
  f.sound->PlayMusic(f.music, 0.5f);
  f.sound->PauseMusic();
  EXPECT_TRUE(f.sound->musicSource.IsPaused());
  f.sound->ResumeMusic();
  EXPECT_TRUE(f.sound->musicSource.IsPlaying());
  // Resuming must carry on the paused playback; a second Play in the records would mean a restart.
  EXPECT_EQ(f.CountCalls("music", AudioCall::Play), 1u);
}

TEST(ServicesManager, TheFirstHubStaysAndALaterOneDestroysItself) {
  Fixture f;
  f.h.engine.RegisterScene("Home", [](platform::Engine& e) {
    // A scene that carries its own copy of the hub.
    platform::SceneObject& copy = e.CreateObject("Services copy");
    copy.AddComponent<Zendrix::ServicesManager>();
    copy.CreateChild("Sound").AddComponent<SoundManager>();
  });
  platform::SceneObject& root = f.h.engine.CreateObject("Services");
  auto& hub = root.AddComponent<Zendrix::ServicesManager>();
  auto& sound = root.CreateChild("Sound").AddComponent<SoundManager>();
  // The reference is set by hand because the hub and the service are built separately here;
  // GetSoundManager is later expected to return this very service.
  hub.soundManager = &sound;
  f.h.Step();
  // Starts a rise of 0.5 s that is still running when the scene is loaded, so its end can show
  // whether the routine was carried over.
  sound.PlayMusic(f.music, 0.5f);

  f.h.engine.LoadScene("Home");
  f.h.Step();
  EXPECT_EQ(Zendrix::ServicesManager::Instance(f.h.engine), &hub);
  EXPECT_EQ(&Zendrix::ServicesManager::Instance(f.h.engine)->GetSoundManager(), &sound);
  EXPECT_FALSE(root.IsDestroyed());
  // Loading the scene added a second hub, so a count of one means the copy has removed itself.
  EXPECT_EQ(f.h.engine.FindComponents<Zendrix::ServicesManager>().size(), 1u);
  EXPECT_TRUE(sound.musicSource.IsPlaying());
  f.h.StepSeconds(0.5f);
  EXPECT_EQ(sound.musicSource.Volume(), kFull);  // its routines survived the load too
}

}  // namespace

}  // namespace Zendrix
