// The sound service: one-shot effects and the looping background music, each on its own
// audio source, and the two persisted switches that mute them.
//
// The switches live in the preferences store under SOUND_KEY and MUSIC_KEY; only an exact 0
// counts as off, and a missing key is written as 1 when the service starts. Music rises to
// and falls from kFullMusicVolume through two timed routines on the service's own object;
// the routines are never cancelled, so a rise that starts while a fall still runs shares the
// volume with it until each ends (the last write of a frame stands).
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

/// One clip as the scene sets it; a record so the scene can leave it empty (it then plays
/// nothing).
struct SoundClip {
  platform::AudioClipPtr audioClip;

  /// The clip's decoded audio, or null.
  const platform::AudioClipPtr& AudioClip() const { return audioClip; }
};

class SoundManager : public platform::Component {
 public:
  /// Volume of the music source at full strength; the volume routines run between 0 and this.
  static constexpr float kFullMusicVolume = 0.3f;

  /// Plays the effects as one-shots; bound to the engine's audio output once created.
  platform::AudioSource soundSource{"sound"};
  /// Plays the background music; bound like soundSource, it starts at full volume.
  platform::AudioSource musicSource{"music"};
  /// Background music of the game scene.
  SoundClip background;
  /// Click of a UI button.
  SoundClip button;
  /// The ball hits an obstacle.
  SoundClip hitObstacle;
  /// A level is completed.
  SoundClip completedLevel;
  /// The last shot is lost with no move left.
  SoundClip levelFailed;
  /// A press where the ball cannot be placed.
  SoundClip refused;
  /// Played one after another, cycling, as reflect objects fade during one shot; at least one.
  std::vector<SoundClip> reflects;

  /// True when the stored sound switch is exactly 0 (a missing key counts as on).
  bool IsSoundOff() const;
  /// True when the stored music switch is exactly 0 (a missing key counts as on).
  bool IsMusicOff() const;

  /// Plays the clip once on the effects source, over whatever plays there. The switch is not
  /// tested: a muted source plays it unheard.
  void PlayOneSound(const SoundClip& clip);
  /// With music on: loads the clip, loops it, starts it from the beginning and raises the
  /// volume over `volumeUpTime` seconds (0 or less leaves the volume as it is). With music
  /// off: nothing at all.
  void PlayMusic(const SoundClip& clip, float volumeUpTime);
  /// Holds the music where it is.
  void PauseMusic();
  /// Continues paused music from where it was held.
  void ResumeMusic();
  /// Stops the music at once, then lowers the volume to 0 over `volumeDownTime` seconds.
  void StopMusic(float volumeDownTime);
  /// Flips the sound switch, stores it and mutes or unmutes the effects source.
  void ToggleSound();
  /// Flips the music switch, stores it and mutes or unmutes the music source (music keeps
  /// running unheard while off).
  void ToggleMusic();

  /// Raises the music volume from 0 to kFullMusicVolume over `time` seconds of game time,
  /// one step a frame, the first step at once.
  platform::Routine CRVolumeUp(float time);
  /// Lowers the music volume from where it is to 0 over `time` seconds of game time, one step
  /// a frame, the first step at once.
  platform::Routine CRVolumeDown(float time);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
};

}  // namespace Zendrix
