// The sound card through SDL_mixer.
//
// Channel plan: the first kSourceChannels mixer channels are reserved, one for each source
// that plays a clip of its own (taken at its first Play, given back when the source goes);
// the rest play one-shots, each on a free channel, the oldest one giving way when all are
// busy. A channel's volume is its source's gain, so mute is volume 0 on the mixer while the
// source keeps its volume. Clips become mixer chunks (converted to the card's format) the
// first time they play, or ahead on a helper thread at Preload, and stay cached while anyone
// holds the clip.
//
// OpenLater makes a backend whose sound card opens only when something is first played or
// preloaded, so that opening it (and SDL's wait for the card to drain when it closes) stays
// out of a run that shows a frame and ends.
//
// One backend at a time per process: SDL_mixer's channels are global.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;

namespace platform {

struct MixerLibrary;

class SdlMixerBackend final : public AudioBackend {
 public:
  /// Channels reserved for the sources' own clips.
  static constexpr int kSourceChannels = 8;
  /// Channels shared by all one-shots.
  static constexpr int kEffectChannels = 24;

  /// Opens the default sound card (44.1 kHz stereo unless the card wants otherwise).
  static Result<std::shared_ptr<SdlMixerBackend>> Open();
  /// The same, the card opened on the first call that needs it; if it will not open then, the
  /// backend plays nothing and says why once on stderr.
  static std::shared_ptr<SdlMixerBackend> OpenLater();
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void Apply(const AudioSource& source, AudioCall call, const AudioClipPtr& clip) override;
  bool IsSounding(const AudioSource& source) const override;
  void Release(const AudioSource& source) override;
  /// Converts the clip on a helper thread (waiting there for a deferred clip's sound); a
  /// play that comes first waits for the conversion.
  void Preload(const AudioClipPtr& clip) override;
  void SetSuspended(bool suspended) override;
  std::string_view Name() const override { return "sdl_mixer"; }

  /// Whether the card is open (false before a later-opened backend's first use).
  bool IsOpen() const { return open_; }
  /// The mixer channel of `source`'s own clip, or -1 before its first Play.
  int ChannelOf(const AudioSource& source) const;
  /// Mixer channels that play one-shots of `source` now (muted ones not counted).
  std::vector<int> OneShotChannelsOf(const AudioSource& source) const;

 private:
  SdlMixerBackend() = default;

  struct CachedChunk {
    AudioClipPtr clip;
    std::shared_future<Mix_Chunk*> chunk;  // null when the clip could not be converted
  };

  bool Start();
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  CachedChunk* Cached(const AudioClipPtr& clip);
  void DropUnusedChunks();
  int TakeSourceChannel(std::uint64_t id);
  int FreeEffectChannel();
  void ApplyGain(const AudioSource& source);

  static constexpr int kChannels = kSourceChannels + kEffectChannels;
  std::array<std::uint64_t, kSourceChannels> sourceOfChannel_{};  // 0: free
  std::array<std::uint64_t, kChannels> oneShotOwner_{};           // 0: none or muted
  std::vector<CachedChunk> chunks_;
  bool toldNoChannel_ = false;
  bool open_ = false;
  std::vector<int> heldBySuspension_;  // channels SetSuspended(true) paused
  bool triedToOpen_ = false;
  const MixerLibrary* mix_ = nullptr;  // set when the card opens
};

}  // namespace platform
