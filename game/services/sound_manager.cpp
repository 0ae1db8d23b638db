/*
 * Keeps two stored switches and two audio sources in step, and fades the music. Creation binds the
 * sources to the engine's shared audio output, and the first frame fills in missing switches and
 * applies the mutes. After that a toggle writes the store and sets the mute from the same flip.
 * Play and stop act on the music source at once and leave the volume to a routine that runs on
 * over later frames.
 */
#include "game/services/sound_manager.h"

#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/prefs/preferences.h"

namespace Zendrix {

namespace {

bool IsSwitchOff(platform::Engine& engine, std::string_view key) {
  return platform::Preferences::Of(engine).GetInt(key, 1) == 0;
}

// Stores the flipped switch and returns whether the source should now be muted.
bool FlipSwitch(platform::Engine& engine, std::string_view key) {
  // Read before the save, which changes the answer. A stored 1 gives false here, so 0 is written
  // and true returned, and the caller mutes.
  const bool wasOff = IsSwitchOff(engine, key);
  // A failed write is reported and still holds for this run.
  SaveSetting(engine, key, wasOff ? 1 : 0);
  return !wasOff;
}

}  // namespace

void SoundManager::OnCreated() {
  platform::Engine& engine = GetEngine();
  soundSource = platform::AudioSource("sound", platform::Audio::SharedOf(engine));
  musicSource = platform::AudioSource("music", platform::Audio::SharedOf(engine));
  // Set after the assignment above, which replaces the whole source and would drop an earlier
  // volume.
  musicSource.SetVolume(kFullMusicVolume);
}

void SoundManager::OnFirstFrame() {
  platform::Preferences& prefs = platform::Preferences::Of(GetEngine());
  if (!prefs.HasKey(PreferenceKeys::SOUND_PPK))
    SaveSetting(GetEngine(), PreferenceKeys::SOUND_PPK, 1);
  if (!prefs.HasKey(PreferenceKeys::MUSIC_PPK))
    SaveSetting(GetEngine(), PreferenceKeys::MUSIC_PPK, 1);
  soundSource.SetMute(IsSoundOff());
  musicSource.SetMute(IsMusicOff());
}

bool SoundManager::IsSoundOff() const {
  return IsSwitchOff(GetEngine(), PreferenceKeys::SOUND_PPK);
}

bool SoundManager::IsMusicOff() const {
  return IsSwitchOff(GetEngine(), PreferenceKeys::MUSIC_PPK);
}

void SoundManager::PlayOneSound(const SoundClip& clip) {
  soundSource.PlayOneShot(clip.AudioClip());
}

void SoundManager::PlayMusic(const SoundClip& clip, float volumeUpTime) {
  if (IsMusicOff()) return;
  musicSource.SetClip(clip.AudioClip());
  musicSource.SetLoop(true);
  musicSource.Play();
  StartRoutine(CRVolumeUp(volumeUpTime));
}

void SoundManager::PauseMusic() {
  musicSource.Pause();
}

void SoundManager::ResumeMusic() {
  musicSource.Resume();
}

void SoundManager::StopMusic(float volumeDownTime) {
  musicSource.Stop();
  StartRoutine(CRVolumeDown(volumeDownTime));
}

void SoundManager::ToggleSound() {
  soundSource.SetMute(FlipSwitch(GetEngine(), PreferenceKeys::SOUND_PPK));
}

void SoundManager::ToggleMusic() {
  musicSource.SetMute(FlipSwitch(GetEngine(), PreferenceKeys::MUSIC_PPK));
}

platform::Routine SoundManager::CRVolumeUp(float time) {
  float t = 0.0f;
  while (t < time) {
    t += DeltaTime();
    // The last step usually overshoots: with time 0.5 and frames of 0.2 the ratios are 0.4, 0.8
    // and 1.2, so ending exactly at full volume relies on Lerp limiting its ratio to 1.
    musicSource.SetVolume(platform::Lerp(0.0f, kFullMusicVolume, t / time));
    co_await platform::NextFrame{};
  }
}

platform::Routine SoundManager::CRVolumeDown(float time) {
  // Read once, before the loop changes it, so the fall stays linear from wherever a rise had got
  // to.
  const float from = musicSource.Volume();
  float t = 0.0f;
  while (t < time) {
    t += DeltaTime();
    musicSource.SetVolume(platform::Lerp(from, 0.0f, t / time));
    co_await platform::NextFrame{};
  }
}

}  // namespace Zendrix
