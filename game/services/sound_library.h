// The game's sounds for a run that plays them, kept between runs and made off the frame loop.
//
// Synthesizing the sounds takes longer than opening the window, so a window run does not wait
// for it: SoundLibrary hands out the clips at once, by name, and once Start is called (the
// window calls it when it shows the game) a worker thread reads them from the data folder
// or, when they are not there, synthesizes them and stores them there. A clip's sound is
// waited for only when something plays it before the worker is done.
//
// The stored file is named after the recipe (a hash of the synthesis, so a build whose
// sounds differ writes a file of its own) and ends in a checksum of everything before it:
// a file that is short, damaged or for another recipe is never trusted, only made again.
// Files of other recipes are removed when a new one is stored.
//
//   SoundLibrary sounds(dataFolder);
//   settings.sounds = sounds.Sounds();   // the clips, their sound still to come
//   ...first frame shown...
//   sounds.Start();
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/sound_synth.h"
#include "platform/files/result.h"

namespace Zendrix {

/// What makes the game's sounds, as a short hex text: changes whenever their synthesis does.
std::string_view SoundRecipe();

/// The stored form of `sounds`: a header with `recipe`, every clip, and a checksum.
std::vector<std::uint8_t> EncodeSoundFile(const SynthesizedSounds& sounds, std::string_view recipe);
/// The sounds of a stored file; a failure says what is wrong with it (damaged, cut short, of
/// another recipe, not such a file at all).
platform::Result<SynthesizedSounds> DecodeSoundFile(std::span<const std::uint8_t> bytes,
                                                    std::string_view recipe);

/// The sounds' file for the current recipe in `folder`.
std::filesystem::path SoundFilePath(const std::filesystem::path& folder);

/// Where a library's sounds came from, once the worker is done.
enum class SoundOrigin {
  kStored,     ///< read back from the data folder
  kMade,       ///< synthesized, and stored for the next run
  kMadeOnly,   ///< synthesized, but kept nowhere (no folder, or one that could not: said)
  kAbandoned,  ///< the library went away first: the clips are silent
};

class SoundLibrary {
 public:
  /// The clips, to be read from or stored in the sounds' file in `folder` (which must exist);
  /// an empty `folder` keeps them nowhere.
  explicit SoundLibrary(std::filesystem::path folder);
  /// Stops a synthesis under way at the next clip and waits for the worker; clips whose sound
  /// never came (no Start, or stopped) are silent.
  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  /// The clips, named at once; their sound arrives when the worker has it.
  const std::shared_ptr<const SynthesizedSounds>& Sounds() const { return sounds_; }
  /// Starts the worker (once; later calls do nothing). Whatever waits for a clip's sound
  /// starts it too, so nothing can wait for a worker that never runs.
  void Start();
  /// Starts the worker if need be, waits for it and says where the sounds came from.
  SoundOrigin WaitForOrigin();

 private:
  // Shared with the clips, which may start the worker from another thread.
  struct State;
  std::shared_ptr<State> state_;
  std::shared_ptr<const SynthesizedSounds> sounds_;
  std::shared_future<SoundOrigin> origin_;
};

}  // namespace Zendrix
