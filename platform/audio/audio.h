// Sound: decoded clips, the sources that play them, and the output behind the sources.
//
// An AudioClip is decoded sound, shared by pointer between everyone who plays it. An
// AudioSource is a plain object (it belongs to no scene object): it plays one-shots that
// overlap each other, and one clip of its own that can loop, pause, resume and stop; its
// volume and mute apply to both. Every call on a source goes to an AudioBackend:
//   - the SDL_mixer backend, which plays one-shots on free mixer channels and each source's
//     own clip on a channel reserved for that source, so pause, resume and volume are exact;
//   - SilentAudioBackend, which plays nothing, keeps a record of every call and can pass each
//     one to a listener (tests, headless runs, the event log).
// Audio::Of(engine) is an engine's output; the game's sources are made against it.
// Audio::OpenDevice() opens the sound card and falls back to silence, with one note on stderr,
// when there is none, so the game always starts; Audio::OpenDeviceLater() does the same at the
// first sound, off the way to the first frame.
//
// A source and its backend run on the thread of the engine that uses them, apart from the
// making of a deferred clip's sound and the SDL_mixer backend's conversions ahead of play.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/result.h"

namespace platform {

class Engine;

class AudioClip;
/// Clips are shared: a source and the backend's caches hold the same decoded data.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Decoded sound: interleaved signed 16-bit samples, mono or stereo, at a fixed rate.
class AudioClip {
 public:
  /// A clip of raw samples; `samples.size()` must be a multiple of `channels` (1 or 2).
  static AudioClipPtr FromPcm(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                              int channels);
  /// Decodes a WAV file held in memory (PCM of 8, 16, 24 or 32 bits, or float; mono/stereo).
  static Result<AudioClipPtr> FromWav(std::string name, std::span<const std::uint8_t> bytes);
  /// Decodes an Ogg Vorbis file held in memory (mono or stereo).
  static Result<AudioClipPtr> FromOgg(std::string name, std::span<const std::uint8_t> bytes);
  /// Reads a WAV or Ogg Vorbis file, told apart by its content; the clip is named after the
  /// file's stem ("click" for "sounds/click.wav").
  static Result<AudioClipPtr> Load(const std::filesystem::path& path);
  /// A clip known by its name now whose sound another thread makes (a cache read, a
  /// synthesis): everything but Name() and IsReady() waits for `made`. A null clip made
  /// counts as silence (no frames). `needed`, if given, runs on the waiting thread before a
  /// wait, to start the making if it has not begun (it must be safe from any thread).
  static AudioClipPtr Deferred(std::string name, std::shared_future<AudioClipPtr> made,
                               std::function<void()> needed = {});

  /// The clip as a 16-bit PCM WAV file.
  std::vector<std::uint8_t> EncodeWav() const;
  /// Writes EncodeWav() to `path`, replacing the file in one step.
  Result<void> WriteWav(const std::filesystem::path& path) const;

  const std::string& Name() const { return name_; }
  /// False only while a deferred clip's sound is still being made.
  bool IsReady() const;
  /// Samples per second of each channel, in Hz.
  int SampleRate() const { return Sound().sampleRate_; }
  /// 1 (mono) or 2 (stereo, left first).
  int Channels() const { return Sound().channels_; }
  /// Samples per channel.
  std::size_t FrameCount() const {
    const AudioClip& s = Sound();
    return s.samples_.size() / static_cast<std::size_t>(s.channels_);
  }
  /// Seconds of sound.
  double LengthSeconds() const { return static_cast<double>(FrameCount()) / SampleRate(); }
  /// Interleaved samples, FrameCount() * Channels() of them.
  std::span<const std::int16_t> Samples() const { return Sound().samples_; }

 private:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels);
  // The clip that holds the samples: this one, or a deferred clip's once it is made.
  const AudioClip& Sound() const;

  std::string name_;
  std::vector<std::int16_t> samples_;
  int sampleRate_;
  int channels_;
  std::shared_future<AudioClipPtr> made_;  // valid for a deferred clip only
  std::function<void()> needed_;
};

/// The calls that a source hands to its backend (and the silent backend records).
enum class AudioCall {
  OneShot,    ///< PlayOneShot(clip)
  SetClip,    ///< SetClip(clip); stops the source's own clip
  SetLoop,    ///< SetLoop(on)
  Play,       ///< Play(): the source's clip from its start
  Pause,      ///< Pause()
  Resume,     ///< Resume()
  Stop,       ///< Stop()
  SetMute,    ///< SetMute(on)
  SetVolume,  ///< SetVolume(v)
};

/// "one_shot", "set_clip", "set_loop", "play", "pause", "resume", "stop", "set_mute",
/// "set_volume".
std::string_view ToString(AudioCall call);

class AudioSource;

/// Where sources send their calls: a sound card or a recorder.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Carries out `call` made on `source`, whose getters already give the state after the
  /// call. `clip` is the one-shot's clip for OneShot and the source's clip otherwise (may be
  /// null).
  virtual void Apply(const AudioSource& source, AudioCall call, const AudioClipPtr& clip) = 0;
  /// Whether the clip that `source` last started with Play is still under way, paused or
  /// not; false once a clip without loop has run out.
  virtual bool IsSounding(const AudioSource& source) const = 0;
  /// `source` goes away: its own clip stops at once, its one-shots play out.
  virtual void Release(const AudioSource& source) {}
  /// Readies `clip` so that its first play starts at once (a sound card converts it to its
  /// own format ahead, which takes tens of milliseconds for a long clip); for start-up.
  virtual void Preload(const AudioClipPtr& clip) {}
  /// While suspended (the app in the background) nothing sounds: what plays is held where it
  /// is and goes on from there when the suspension ends; what was paused stays paused.
  virtual void SetSuspended(bool suspended) {}
  /// A short name for messages: "sdl_mixer", "silent".
  virtual std::string_view Name() const = 0;
};

/// An engine's sound output.
class Audio {
 public:
  /// The engine's backend; a silent one is installed on first use if none was.
  static AudioBackend& Of(Engine& engine);
  /// The same, shared: sources keep their backend alive.
  static std::shared_ptr<AudioBackend> SharedOf(Engine& engine);
  /// Makes `backend` the engine's output and returns the one it replaces. Sources made before
  /// keep their own backend. Install(engine, nullptr) before SDL_Quit lets the sound card go.
  static std::shared_ptr<AudioBackend> Install(Engine& engine,
                                               std::shared_ptr<AudioBackend> backend);
  /// The SDL_mixer backend on the default sound card; if it cannot open, a silent backend,
  /// and one line on stderr (once per process) that says why.
  static std::shared_ptr<AudioBackend> OpenDevice();
  /// The SDL_mixer backend, the card opened only when something first plays or is preloaded
  /// (so a run that never sounds never opens it); silent, with the same one line, if it
  /// cannot open then.
  static std::shared_ptr<AudioBackend> OpenDeviceLater();
};

/// Installs a backend into an engine for one scope (a test) and puts the previous one back
/// after it.
class ScopedAudio {
 public:
  ScopedAudio(Engine& engine, std::shared_ptr<AudioBackend> backend)
      : engine_(engine), previous_(Audio::Install(engine, std::move(backend))) {}
  ~ScopedAudio() { Audio::Install(engine_, std::move(previous_)); }
  ScopedAudio(const ScopedAudio&) = delete;
  ScopedAudio& operator=(const ScopedAudio&) = delete;

 private:
  Engine& engine_;
  std::shared_ptr<AudioBackend> previous_;
};

/// A named player of sound: one-shots, plus one clip of its own that loops or not.
///
/// Volume and mute scale everything the source plays, one-shots under way included; a
/// one-shot started while muted stays unheard to its end. The loop switch applies from the
/// next Play().
class AudioSource {
 public:
  /// A source named `name` ("sound", "music"), sending its calls to `backend`; without a
  /// backend it plays nothing (until a source with one is moved into it).
  explicit AudioSource(std::string name, std::shared_ptr<AudioBackend> backend = nullptr);
  ~AudioSource();
  AudioSource(AudioSource&& other) noexcept;
  AudioSource& operator=(AudioSource&& other) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// Plays `clip` once, over whatever this source plays already; a null clip plays nothing.
  void PlayOneShot(const AudioClipPtr& clip);
  /// The source's own clip; changing it stops the clip under way.
  void SetClip(AudioClipPtr clip);
  void SetLoop(bool loop);
  /// Starts the source's clip from its beginning (also when paused or playing).
  void Play();
  /// Holds the source's clip where it is; only while it plays.
  void Pause();
  /// Continues a paused clip from where it was held.
  void Resume();
  /// Stops the source's clip; the next Play starts it over.
  void Stop();
  void SetMute(bool mute);
  /// Clamped to [0, 1]; NaN counts as 0.
  void SetVolume(float volume);

  const std::string& Name() const { return name_; }
  const AudioClipPtr& Clip() const { return clip_; }
  bool Loop() const { return loop_; }
  bool Mute() const { return mute_; }
  /// From 0 to 1; 1 unless set.
  float Volume() const { return volume_; }
  /// What the listener hears from this source: 0 when muted, else Volume().
  float Gain() const { return mute_ ? 0.0f : volume_; }
  /// The source's own clip is under way and not paused.
  bool IsPlaying() const;
  /// The source's own clip is held by Pause.
  bool IsPaused() const;
  /// Tells sources apart inside a backend; unique in the process, 0 for a moved-from source.
  std::uint64_t Id() const { return id_; }

 private:
  enum class State { Stopped, Playing, Paused };
  void Send(AudioCall call, const AudioClipPtr& clip);
  bool Sounding() const;

  std::string name_;
  std::shared_ptr<AudioBackend> backend_;
  std::uint64_t id_ = 0;
  AudioClipPtr clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1.0f;
  State state_ = State::Stopped;
};

/// One call on a source, as the silent backend saw it.
struct AudioRecord {
  std::string source;  ///< the source's name
  AudioCall call = AudioCall::Play;
  std::string clip;     ///< the one-shot's clip for OneShot, else the source's clip; "" for none
  bool loop = false;    ///< the source's loop switch after the call
  float volume = 1.0f;  ///< the source's volume after the call
  bool mute = false;    ///< the source's mute after the call

  friend bool operator==(const AudioRecord&, const AudioRecord&) = default;
};

/// Plays nothing; records every call, and passes each to a listener if one is set.
class SilentAudioBackend final : public AudioBackend {
 public:
  using Listener = std::function<void(const AudioRecord&)>;

  /// With `keepRecords` false only the listener sees the calls (long headless runs).
  explicit SilentAudioBackend(Listener listener = {}, bool keepRecords = true);

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  /// Every call since the start or the last ClearRecords, oldest first.
  const std::vector<AudioRecord>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }

  void Apply(const AudioSource& source, AudioCall call, const AudioClipPtr& clip) override;
  /// Nothing ever runs out here: a clip that was started sounds until stopped.
  bool IsSounding(const AudioSource& source) const override { return true; }
  std::string_view Name() const override { return "silent"; }

 private:
  Listener listener_;
  bool keepRecords_;
  std::vector<AudioRecord> records_;
};

}  // namespace platform
