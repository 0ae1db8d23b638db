// The game's own sounds, made by code at start-up: nothing to load, nothing to ship.
//
// Everything is in C major so that effects sit well over the music: the reflect notes climb
// the major pentatonic, the background loop walks Cmaj7, Am7, F, G under a soft arpeggio.
// Effects are 44.1 kHz mono peaking near -3 dBFS (the click softer); the loop is 22.05 kHz
// stereo, quieter, and wraps without a seam.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/files/result.h"

namespace Zendrix {

/// The clips that the sound service plays, each named after its field ("button", "reflect1").
struct SynthesizedSounds {
  platform::AudioClipPtr button;          ///< a soft click
  platform::AudioClipPtr hitObstacle;     ///< a wooden knock
  platform::AudioClipPtr completedLevel;  ///< a rising jingle
  platform::AudioClipPtr levelFailed;     ///< a falling minor sting
  platform::AudioClipPtr background;      ///< the music loop, 24 seconds
  platform::AudioClipPtr refused;         ///< a soft low bump: the ball cannot go there
  /// Bell notes, lowest first: played in order they climb the scale.
  std::vector<platform::AudioClipPtr> reflects;

  /// Every clip above, reflects last.
  std::vector<platform::AudioClipPtr> All() const;
};

/// The pitches of the reflect notes in Hz, lowest first (as many as there are notes).
std::span<const double> ReflectNoteFrequencies();

/// Synthesizes every clip; a few tens of milliseconds of work.
SynthesizedSounds MakeGameSounds();
/// The same, given up between two clips once `stop` is asked for (nothing then).
std::optional<SynthesizedSounds> MakeGameSounds(std::stop_token stop);

/// The same clips by name with no sound at all: for runs that play nothing (headless), where
/// only the names reach the event log.
SynthesizedSounds SilentGameSounds();

/// Writes each clip as `<name>.wav` into `folder` (which must exist), to listen to them.
platform::Result<void> WriteSoundsAsWav(const SynthesizedSounds& sounds,
                                        const std::filesystem::path& folder);

}  // namespace Zendrix
