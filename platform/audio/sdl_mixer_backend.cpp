#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/audio/sdl_mixer_library.h"
#include "platform/core/app_identity.h"
#include "platform/core/worker_launch.h"

namespace platform {

namespace {

constexpr int kEffectGroup = 1;
// SDL_mixer's channels are process-wide: one backend at a time, whichever thread opens it.
std::atomic<bool> g_open{false};

int MixerVolume(float gain) {
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

}  // namespace

namespace {

// Opens SDL_mixer on the default card with the channel plan; the error says why not.
Result<const MixerLibrary*> OpenMixer() {
  Result<const MixerLibrary*> library = LoadMixerLibrary();
  if (!library) return library;
  const MixerLibrary& mix = *library.Value();
  // Taken before trying, so that two threads cannot both open it; given back on failure.
  if (g_open.exchange(true)) return Failure{"the sound card is already open in this process"};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    g_open = false;
    return Failure{std::string("SDL audio did not start: ") + SDL_GetError()};
  }
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string message = std::string("the sound card did not open: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return Failure{message};
  }
  mix.AllocateChannels(SdlMixerBackend::kSourceChannels + SdlMixerBackend::kEffectChannels);
  mix.ReserveChannels(SdlMixerBackend::kSourceChannels);  // nothing else lands on a source's
  mix.GroupChannels(SdlMixerBackend::kSourceChannels,
                    SdlMixerBackend::kSourceChannels + SdlMixerBackend::kEffectChannels - 1,
                    kEffectGroup);
  return &mix;
}

// The mixer's chunk of a clip, converted to the card's format; null if it cannot be.
Mix_Chunk* Convert(const MixerLibrary* mix, const AudioClipPtr& clip) {
  if (clip->FrameCount() == 0) return nullptr;
  std::vector<std::uint8_t> wav = clip->EncodeWav();
  Mix_Chunk* chunk =
      mix->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    PrintNote("sound \"%s\" cannot play: %s", clip->Name().c_str(), Mix_GetError());
  }
  return chunk;
}

}  // namespace

Result<std::shared_ptr<SdlMixerBackend>> SdlMixerBackend::Open() {
  auto opened = OpenMixer();
  if (!opened) return Failure{opened.Error()};
  std::shared_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
  backend->open_ = backend->triedToOpen_ = true;
  backend->mix_ = opened.Value();
  return backend;
}

std::shared_ptr<SdlMixerBackend> SdlMixerBackend::OpenLater() {
  return std::shared_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

bool SdlMixerBackend::Start() {
  if (triedToOpen_) return open_;
  triedToOpen_ = true;
  auto opened = OpenMixer();
  if (!opened) {
    PrintNote("no sound (%s); the game plays silently", opened.Error().c_str());
  }
  open_ = opened.Ok();
  if (open_) mix_ = opened.Value();
  return open_;
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!open_) return;
  // After SDL_Quit the device is gone already; only the chunks' memory is left to give back.
  bool audioUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  if (audioUp) mix_->HaltChannel(-1);
  for (auto& cached : chunks_) {
    if (Mix_Chunk* chunk = cached.chunk.get()) mix_->FreeChunk(chunk);  // waits for conversions
  }
  if (audioUp) {
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_open = false;
}

void SdlMixerBackend::Apply(const AudioSource& source, AudioCall call, const AudioClipPtr& clip) {
  // Before the card opens only a play needs it; everything else is the source's own state,
  // which the play then applies.
  if (!open_ && call != AudioCall::OneShot && call != AudioCall::Play) return;
  if (!Start()) return;
  int channel = ChannelOf(source);
  switch (call) {
    case AudioCall::OneShot: {
      Mix_Chunk* chunk = ChunkFor(clip);
      if (!chunk) return;
      int effect = FreeEffectChannel();
      // The volume goes on before the sound so that not one sample plays too loud.
      mix_->Volume(effect, MixerVolume(source.Gain()));
      if (mix_->PlayChannel(effect, chunk, 0) < 0) return;
      // A one-shot started muted is not raised by a later unmute.
      oneShotOwner_[effect] = source.Mute() ? 0 : source.Id();
      return;
    }
    case AudioCall::Play: {
      if (channel >= 0) mix_->HaltChannel(channel);
      Mix_Chunk* chunk = ChunkFor(clip);
      if (!chunk) return;
      if (channel < 0) channel = TakeSourceChannel(source.Id());
      if (channel < 0) return;
      mix_->Volume(channel, MixerVolume(source.Gain()));
      mix_->PlayChannel(channel, chunk, source.Loop() ? -1 : 0);
      return;
    }
    case AudioCall::SetClip:
    case AudioCall::Stop:
      if (channel >= 0) mix_->HaltChannel(channel);
      return;
    case AudioCall::Pause:
      if (channel >= 0) mix_->Pause(channel);
      return;
    case AudioCall::Resume:
      if (channel >= 0) mix_->Resume(channel);
      return;
    case AudioCall::SetMute:
    case AudioCall::SetVolume:
      ApplyGain(source);
      return;
    case AudioCall::SetLoop:
      return;  // a mixer channel's loop count is fixed when it starts; the next Play uses it
  }
}

void SdlMixerBackend::SetSuspended(bool suspended) {
  if (!open_) return;
  if (suspended) {
    for (int c = 0; c < kChannels; ++c) {
      if (mix_->Playing(c) && !mix_->Paused(c)) {
        mix_->Pause(c);
        heldBySuspension_.push_back(c);
      }
    }
    return;
  }
  for (int c : heldBySuspension_) mix_->Resume(c);
  heldBySuspension_.clear();
}

bool SdlMixerBackend::IsSounding(const AudioSource& source) const {
  if (!open_) return false;
  int channel = ChannelOf(source);
  return channel >= 0 && mix_->Playing(channel) != 0;  // a paused channel counts as playing
}

void SdlMixerBackend::Release(const AudioSource& source) {
  if (source.Id() == 0 || !open_) return;
  int channel = ChannelOf(source);
  if (channel >= 0) {
    mix_->HaltChannel(channel);
    sourceOfChannel_[channel] = 0;
  }
  for (auto& owner : oneShotOwner_) {
    if (owner == source.Id()) owner = 0;
  }
}

int SdlMixerBackend::ChannelOf(const AudioSource& source) const {
  if (source.Id() == 0) return -1;
  for (int c = 0; c < kSourceChannels; ++c) {
    if (sourceOfChannel_[c] == source.Id()) return c;
  }
  return -1;
}

std::vector<int> SdlMixerBackend::OneShotChannelsOf(const AudioSource& source) const {
  std::vector<int> channels;
  if (!open_) return channels;
  for (int c = kSourceChannels; c < kChannels; ++c) {
    if (oneShotOwner_[c] == source.Id() && mix_->Playing(c)) channels.push_back(c);
  }
  return channels;
}

void SdlMixerBackend::ApplyGain(const AudioSource& source) {
  int volume = MixerVolume(source.Gain());
  int channel = ChannelOf(source);
  if (channel >= 0) mix_->Volume(channel, volume);
  for (int c = kSourceChannels; c < kChannels; ++c) {
    if (oneShotOwner_[c] == source.Id() && mix_->Playing(c)) mix_->Volume(c, volume);
  }
}

int SdlMixerBackend::TakeSourceChannel(std::uint64_t id) {
  for (int c = 0; c < kSourceChannels; ++c) {
    if (sourceOfChannel_[c] == 0) {
      sourceOfChannel_[c] = id;
      return c;
    }
  }
  if (!toldNoChannel_) {
    toldNoChannel_ = true;
    PrintNote("more than %d sound sources play clips; the rest are silent", kSourceChannels);
  }
  return -1;
}

int SdlMixerBackend::FreeEffectChannel() {
  for (int c = kSourceChannels; c < kChannels; ++c) {
    if (!mix_->Playing(c)) {
      oneShotOwner_[c] = 0;
      return c;
    }
  }
  int oldest = mix_->GroupOldest(kEffectGroup);
  if (oldest < kSourceChannels) oldest = kSourceChannels;
  mix_->HaltChannel(oldest);
  oneShotOwner_[oldest] = 0;
  return oldest;
}

SdlMixerBackend::CachedChunk* SdlMixerBackend::Cached(const AudioClipPtr& clip) {
  for (auto& cached : chunks_) {
    if (cached.clip == clip) return &cached;
  }
  return nullptr;
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClipPtr& clip) {
  if (!clip) return nullptr;
  if (CachedChunk* cached = Cached(clip)) return cached->chunk.get();
  DropUnusedChunks();
  // The mixer converts a WAV to the card's rate and layout as it loads it.
  std::promise<Mix_Chunk*> made;
  made.set_value(Convert(mix_, clip));
  chunks_.push_back({clip, made.get_future().share()});
  return chunks_.back().chunk.get();
}

void SdlMixerBackend::Preload(const AudioClipPtr& clip) {
  if (!clip || !Start() || Cached(clip)) return;
  DropUnusedChunks();
  // Loading a chunk reads only the card's format, so it may run beside the mixing.
  chunks_.push_back({clip, std::async(WorkerLaunch(), Convert, mix_, clip).share()});
}

void SdlMixerBackend::DropUnusedChunks() {
  for (std::size_t i = 0; i < chunks_.size();) {
    CachedChunk& cached = chunks_[i];
    // A conversion still under way is kept: its clip was asked for just now.
    bool held = cached.clip.use_count() > 1 ||
                cached.chunk.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    Mix_Chunk* chunk = held ? nullptr : cached.chunk.get();
    bool heard = false;
    for (int c = 0; c < kChannels && !held && chunk; ++c) {
      heard = heard || (mix_->Playing(c) && mix_->GetChunk(c) == chunk);
    }
    if (held || heard) {
      ++i;
      continue;
    }
    if (chunk) mix_->FreeChunk(chunk);
    chunks_[i] = std::move(chunks_.back());
    chunks_.pop_back();
  }
}

}  // namespace platform
