/*
 * Carries each call on a source to the output behind it and keeps an engine's current output. A
 * source updates its own clip, switches or state first and then passes itself through Send, so the
 * backend reads the new values from its getters. The stored state says only what was last asked
 * for; whether a clip has run out is known to the backend, so the playing and paused queries
 * combine both.
 */
#include "platform/audio/audio.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/audio/sdl_mixer_backend.h"
#include "platform/core/app_identity.h"
#include "platform/core/engine.h"

namespace platform {

std::string_view ToString(AudioCall call) {
  switch (call) {
    case AudioCall::OneShot:
      return "one_shot";
    case AudioCall::SetClip:
      return "set_clip";
    case AudioCall::SetLoop:
      return "set_loop";
    case AudioCall::Play:
      return "play";
    case AudioCall::Pause:
      return "pause";
    case AudioCall::Resume:
      return "resume";
    case AudioCall::Stop:
      return "stop";
    case AudioCall::SetMute:
      return "set_mute";
    case AudioCall::SetVolume:
      return "set_volume";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "unknown";
}

// --- an engine's output ------------------------------------------------------------------

namespace {

// The engine's backend (a service of the engine).
struct AudioOutput {
  // Null until the first SharedOf or Install, and again after Install(engine, nullptr).
  std::shared_ptr<AudioBackend> backend;
};

// "No sound" is said once per process, however many engines open a device.
std::atomic<bool> g_toldNoSound{false};

}  // namespace

std::shared_ptr<AudioBackend> Audio::SharedOf(Engine& engine) {
  // A reference, so the silent backend made below is stored in the engine and later calls get the
  // same one.
  auto& backend = engine.Service<AudioOutput>().backend;
  if (!backend) backend = std::make_shared<SilentAudioBackend>();
  return backend;
}

// The reference is held up by the engine's own pointer, so fetch it again after an Install rather
// than keeping it.
AudioBackend& Audio::Of(Engine& engine) {
  return *SharedOf(engine);
}

std::shared_ptr<AudioBackend> Audio::Install(Engine& engine,
                                             std::shared_ptr<AudioBackend> backend) {
  return std::exchange(engine.Service<AudioOutput>().backend, std::move(backend));
}

std::shared_ptr<AudioBackend> Audio::OpenDevice() {
  auto opened = SdlMixerBackend::Open();
  if (opened) return std::move(opened).Value();
  // The exchange returns the earlier value, so of several threads failing at once just one prints.
  if (!g_toldNoSound.exchange(true)) {
    PrintNote("no sound (%s); the game plays silently", opened.Error().c_str());
  }
  return std::make_shared<SilentAudioBackend>();
}

std::shared_ptr<AudioBackend> Audio::OpenDeviceLater() {
  return SdlMixerBackend::OpenLater();
}

// --- sources ------------------------------------------------------------------------------

namespace {

// Shared by every engine and thread.
std::atomic<std::uint64_t> g_lastSourceId{0};

// fetch_add returns the value before the addition: the first source gets 0 + 1 = 1, which leaves 0
// free for moved-from sources. Relaxed order is enough because only uniqueness matters.
std::uint64_t NextSourceId() {
  return g_lastSourceId.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

AudioSource::AudioSource(std::string name, std::shared_ptr<AudioBackend> backend)
    : name_(std::move(name)), backend_(std::move(backend)), id_(NextSourceId()) {}

AudioSource::~AudioSource() {
  if (backend_) backend_->Release(*this);
}

// The id moves along with the backend, so the backend still recognises the source and a clip under
// way needs no restart. The emptied source has no backend, so its destructor releases nothing.
AudioSource::AudioSource(AudioSource&& other) noexcept
    : name_(std::move(other.name_)),
      backend_(std::move(other.backend_)),
      id_(std::exchange(other.id_, 0)),
      clip_(std::move(other.clip_)),
      loop_(other.loop_),
      mute_(other.mute_),
      volume_(other.volume_),
      state_(std::exchange(other.state_, State::Stopped)) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    // Must come before the id and backend are overwritten, or the old clip could no longer be
    // matched to this source.
    if (backend_) backend_->Release(*this);
    name_ = std::move(other.name_);
    backend_ = std::move(other.backend_);
    id_ = std::exchange(other.id_, 0);
    clip_ = std::move(other.clip_);
    loop_ = other.loop_;
    mute_ = other.mute_;
    volume_ = other.volume_;
    state_ = std::exchange(other.state_, State::Stopped);
  }
  return *this;
}

void AudioSource::Send(AudioCall call, const AudioClipPtr& clip) {
  if (backend_) backend_->Apply(*this, call, clip);
}

bool AudioSource::Sounding() const {
  return backend_ && backend_->IsSounding(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip) {
  Send(AudioCall::OneShot, clip);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  state_ = State::Stopped;
  Send(AudioCall::SetClip, clip_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Send(AudioCall::SetLoop, clip_);
}

void AudioSource::Play() {
  // Without a clip the state ends as Stopped, yet the call is still sent, so a recorder sees it.
  state_ = clip_ ? State::Playing : State::Stopped;
  Send(AudioCall::Play, clip_);
}

void AudioSource::Pause() {
  // A clip that ran out leaves the state at Playing. Asking the backend here turns that into
  // Stopped, so a later Resume does not report it as playing.
  if (state_ == State::Playing) state_ = Sounding() ? State::Paused : State::Stopped;
  Send(AudioCall::Pause, clip_);
}

void AudioSource::Resume() {
  if (state_ == State::Paused) state_ = State::Playing;
  Send(AudioCall::Resume, clip_);
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  Send(AudioCall::Stop, clip_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Send(AudioCall::SetMute, clip_);
}

void AudioSource::SetVolume(float volume) {
  // For example 1.5 becomes 1, -0.2 becomes 0 and 0.4 stays.
  volume_ = volume >= 0.0f ? (volume <= 1.0f ? volume : 1.0f) : 0.0f;  // NaN fails both tests
  Send(AudioCall::SetVolume, clip_);
}

bool AudioSource::IsPlaying() const {
  return state_ == State::Playing && Sounding();
}

bool AudioSource::IsPaused() const {
  return state_ == State::Paused && Sounding();
}

// --- the silent output --------------------------------------------------------------------

SilentAudioBackend::SilentAudioBackend(Listener listener, bool keepRecords)
    : listener_(std::move(listener)), keepRecords_(keepRecords) {}

void SilentAudioBackend::Apply(const AudioSource& source, AudioCall call,
                               const AudioClipPtr& clip) {
  if (!keepRecords_ && !listener_) return;
  AudioRecord record{
      source.Name(),   call,         clip ? clip->Name() : std::string(), source.Loop(),
      source.Volume(), source.Mute()};
  // The listener goes first because the next line moves the record's strings away.
  if (listener_) listener_(record);
  if (keepRecords_) records_.push_back(std::move(record));
}

}  // namespace platform
