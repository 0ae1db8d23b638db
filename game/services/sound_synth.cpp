#include "game/services/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Zendrix {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

// Equal temperament around middle C.
double Note(int semitonesFromC4) {
  constexpr double kC4 = 261.6255653005986;
  return kC4 * std::pow(2.0, semitonesFromC4 / 12.0);
}

// C major pentatonic from C5: C D E G A, then up the next octave.
const std::array<double, 8> kReflectNotes = {Note(12), Note(14), Note(16), Note(19),
                                             Note(21), Note(24), Note(26), Note(28)};

// One cycle of a waveform, looked up with linear interpolation. Sums of sines are built
// once, so a tone costs one lookup a sample whatever its harmonics.
class Wavetable {
 public:
  static constexpr int kSize = 2048;

  /// Amplitudes of harmonics 1, 2, 3, ...
  explicit Wavetable(std::initializer_list<double> harmonics) {
    for (int i = 0; i <= kSize; ++i) {
      double x = 2.0 * kPi * i / kSize;
      double v = 0.0;
      int h = 1;
      for (double amp : harmonics) v += amp * std::sin(h++ * x);
      table_[i] = static_cast<float>(v);
    }
  }

  /// `phase` in cycles, in [0, 1].
  float At(float phase) const {
    float x = phase * kSize;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    return table_[i] + f * (table_[i + 1] - table_[i]);
  }

 private:
  std::array<float, kSize + 1> table_{};
};

const Wavetable& Sine() {
  static const Wavetable table{1.0};
  return table;
}

// Quarter-wave ramps for fades, x in [0, 1]: Rise goes 0 to 1, Fall 1 to 0.
float Rise(float x) {
  return Sine().At(0.25f * x);
}
float Fall(float x) {
  return Sine().At(0.25f * (1.0f - x));
}

// Sound being built: float samples, interleaved when stereo. A looping track wraps writes
// that run past its end round to its start, so tails ring on over the seam.
struct Track {
  int rate;
  int channels;
  bool wrap;
  std::vector<float> samples;

  Track(int rate_, int channels_, double seconds, bool wrap_)
      : rate(rate_), channels(channels_), wrap(wrap_) {
    samples.assign(static_cast<std::size_t>(std::lround(seconds * rate)) * channels, 0.0f);
  }
  long Frames() const { return static_cast<long>(samples.size()) / channels; }
  long FrameAt(double seconds) const { return std::lround(seconds * rate); }

  /// Adds `note` (mono) times `gain` from frame `start` on, through `pan`'s gains in stereo;
  /// what runs past the end wraps round in a loop and is cut off otherwise.
  void Mix(const std::vector<float>& note, long start, const std::array<float, 2>& pan,
           float gain) {
    const long n = Frames();
    long count = static_cast<long>(note.size());
    long from = 0;  // first frame of `note` that lands
    if (wrap) {
      start %= n;
      if (start < 0) start += n;
      count = std::min(count, n);
    } else if (start < 0) {
      from = -start;
      start = 0;
    }
    while (from < count) {
      long len = std::min(count - from, n - start);
      if (len <= 0) return;
      const float* in = note.data() + from;
      float* out = samples.data() + start * channels;
      if (channels == 1) {
        for (long i = 0; i < len; ++i) out[i] += in[i] * gain;
      } else {
        const float l = pan[0] * gain, r = pan[1] * gain;
        for (long i = 0; i < len; ++i) {
          out[2 * i] += in[i] * l;
          out[2 * i + 1] += in[i] * r;
        }
      }
      from += len;
      if (!wrap) return;
      start = 0;
    }
  }
};

// Equal-power gains for a place from -1 (left) to 1 (right).
std::array<float, 2> Pan(float place) {
  double a = (place + 1.0) * kPi / 4.0;
  return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

// One partial of a struck tone: frequency ratio, amplitude, seconds to fall by e.
struct Partial {
  double ratio;
  float amp;
  double tau;
};

// A struck note: a quick rise, then every partial dies away at its own rate.
struct Strike {
  double start = 0.0;   // seconds
  double freq = 440.0;  // Hz
  float gain = 1.0f;
  double length = 1.0;    // seconds, the end faded
  double attack = 0.004;  // seconds
  float pan = 0.0f;
  double glide = 0.0;  // starts glide * freq above, falling back with glideTau
  double glideTau = 0.02;
  double bendCents = 0.0;  // a slow bend over the whole note
};

void AddStrike(Track& track, const Strike& s, std::span<const Partial> partials) {
  const double rate = track.rate;
  const long frames = std::lround(s.length * rate);
  if (frames <= 0) return;
  std::vector<float> note(static_cast<std::size_t>(frames), 0.0f);
  // Pitch as a factor of s.freq, frame by frame, when it moves at all.
  std::vector<float> pitch;
  if (s.glide != 0.0 || s.bendCents != 0.0) {
    pitch.resize(note.size());
    const double glideDecay = std::exp(-1.0 / (s.glideTau * rate));
    const double bendTotal = std::pow(2.0, s.bendCents / 1200.0) - 1.0;
    double glide = s.glide;
    for (long i = 0; i < frames; ++i) {
      pitch[i] = static_cast<float>((1.0 + glide) * (1.0 + bendTotal * i / frames));
      glide *= glideDecay;
    }
  }
  const Wavetable& sine = Sine();
  for (const Partial& p : partials) {
    const float step = static_cast<float>(s.freq * p.ratio / rate);
    // Partials above the band would fold back as noise; leave them out.
    if (step * (1.0 + std::max(0.0, s.glide)) >= 0.45f) continue;
    const float decay = static_cast<float>(std::exp(-1.0 / (p.tau * rate)));
    // Once a partial is 100 dB down it is done.
    const long audible = std::min(frames, static_cast<long>(p.tau * rate * 11.5) + 1);
    float phase = 0.0f;
    float env = p.amp;
    if (pitch.empty()) {
      for (long i = 0; i < audible; ++i) {
        note[i] += env * sine.At(phase);
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;
        env *= decay;
      }
    } else {
      for (long i = 0; i < audible; ++i) {
        note[i] += env * sine.At(phase);
        phase += step * pitch[i];
        if (phase >= 1.0f) phase -= 1.0f;
        env *= decay;
      }
    }
  }
  const long attack = std::min(frames, std::max(1L, std::lround(s.attack * rate)));
  const long fade = std::max(1L, std::min(frames / 4, std::lround(0.05 * rate)));
  for (long i = 0; i < attack; ++i) note[i] *= Rise(static_cast<float>(i) / attack);
  for (long i = 0; i < fade; ++i) note[frames - fade + i] *= Fall(static_cast<float>(i) / fade);
  track.Mix(note, track.FrameAt(s.start), Pan(s.pan), s.gain);
}

// A held note: rises over fadeIn, holds, falls over fadeOut; two voices a few cents apart,
// one each side, make it breathe.
struct Pad {
  double start, end;  // seconds
  double freq;
  float gain;
  double fadeIn, fadeOut;
  double detuneCents = 4.0;
};

void AddPad(Track& track, const Pad& p, const Wavetable& wave) {
  const double rate = track.rate;
  const long frames = std::lround((p.end - p.start) * rate);
  if (frames <= 0) return;
  const long in = std::min(frames, std::max(1L, std::lround(p.fadeIn * rate)));
  const long out = std::min(frames, std::max(1L, std::lround(p.fadeOut * rate)));
  // sin^2 up and cos^2 down: neighbouring chords cross-fade to a constant sum.
  std::vector<float> shape(static_cast<std::size_t>(frames), 1.0f);
  for (long i = 0; i < in; ++i) shape[i] = Rise(static_cast<float>(i) / in);
  for (long i = 0; i < out; ++i) shape[frames - out + i] *= Fall(static_cast<float>(i) / out);
  for (float& v : shape) v *= v;

  // One voice a little sharp on the left, one a little flat on the right, apart in phase
  // so that they do not start in step. Both in one pass: two independent chains run faster.
  const double detune = std::pow(2.0, p.detuneCents / 1200.0);
  const float stepA = static_cast<float>(p.freq * detune / rate);
  const float stepB = static_cast<float>(p.freq / detune / rate);
  std::vector<float> voiceA(shape.size()), voiceB(shape.size());
  float a = 0.0f, b = 0.37f;
  for (long i = 0; i < frames; ++i) {
    voiceA[i] = shape[i] * wave.At(a);
    voiceB[i] = shape[i] * wave.At(b);
    a += stepA;
    if (a >= 1.0f) a -= 1.0f;
    b += stepB;
    if (b >= 1.0f) b -= 1.0f;
  }
  const long start = track.FrameAt(p.start);
  track.Mix(voiceA, start, Pan(-0.6f), p.gain);
  track.Mix(voiceB, start, Pan(0.6f), p.gain);
}

// A burst of soft noise for the wood in a knock.
void AddNoise(Track& track, double start, float gain, double tau, double cutoffHz, double length) {
  const double rate = track.rate;
  const float decay = static_cast<float>(std::exp(-1.0 / (tau * rate)));
  const float smooth = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoffHz / rate));
  std::vector<float> burst(static_cast<std::size_t>(std::lround(length * rate)));
  std::uint32_t seed = 0x9E3779B9u;  // the same knock every start
  float low = 0.0f, lower = 0.0f, env = 1.0f;
  for (std::size_t i = 0; i < burst.size(); ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    float white = static_cast<float>(seed) / 2147483648.0f - 1.0f;
    low += smooth * (white - low);  // two one-pole low-passes: a soft thud, no hiss
    lower += smooth * (low - lower);
    burst[i] = lower * env * (i < 40 ? i / 40.0f : 1.0f);
    env *= decay;
  }
  track.Mix(burst, track.FrameAt(start), Pan(0.0f), gain);
}

// Scales the track to `peakDb` dBFS at its loudest sample and rounds it to 16 bits. A clip
// that plays once also gets a few milliseconds of fade at both ends.
platform::AudioClipPtr Finish(std::string name, Track& track, double peakDb) {
  if (!track.wrap) {
    long n = track.Frames();
    long in = std::min(n / 2, std::lround(0.002 * track.rate));
    long out = std::min(n / 2, std::lround(0.015 * track.rate));
    for (long i = 0; i < in; ++i) {
      for (int c = 0; c < track.channels; ++c) {
        track.samples[i * track.channels + c] *= static_cast<float>(i) / in;
      }
    }
    for (long i = 0; i < out; ++i) {
      for (int c = 0; c < track.channels; ++c) {
        track.samples[(n - 1 - i) * track.channels + c] *= static_cast<float>(i) / out;
      }
    }
  }
  float peak = 0.0f;
  for (float v : track.samples) peak = std::max(peak, std::fabs(v));
  double scale = peak > 0.0f ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
  std::vector<std::int16_t> pcm(track.samples.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    // Rounds to nearest through a positive offset: cheaper than lround, same result here.
    double v = track.samples[i] * scale * 32767.0 + 32768.5;
    pcm[i] = static_cast<std::int16_t>(static_cast<int>(v) - 32768);
  }
  return platform::AudioClip::FromPcm(std::move(name), std::move(pcm), track.rate, track.channels);
}

// A soft mallet on a small bar: mostly fundamental, a touch of the upper partials that fade
// first, which gives the knock of the attack without any edge.
constexpr Partial kBell[] = {
    {1.0, 1.0f, 0.42}, {2.0, 0.20f, 0.22}, {3.0, 0.07f, 0.10}, {4.0, 0.10f, 0.035}};

platform::AudioClipPtr MakeReflect(int index) {
  Track track(kEffectRate, 1, 1.1, false);
  AddStrike(track, {.start = 0.0, .freq = kReflectNotes[index], .length = 1.1}, kBell);
  // The higher notes sound louder to the ear; bring them down a little.
  return Finish("reflect" + std::to_string(index + 1), track, -3.0 - 0.25 * index);
}

platform::AudioClipPtr MakeButton() {
  Track track(kEffectRate, 1, 0.09, false);
  constexpr Partial kTick[] = {{1.0, 1.0f, 0.012}, {2.4, 0.35f, 0.005}};
  AddStrike(track,
            {.freq = 1046.5, .length = 0.09, .attack = 0.0015, .glide = 0.15, .glideTau = 0.01},
            kTick);
  return Finish("button", track, -8.0);
}

// Low and muffled, quieter than the click: a press that did nothing, told without scolding.
platform::AudioClipPtr MakeRefused() {
  Track track(kEffectRate, 1, 0.16, false);
  constexpr Partial kBump[] = {{1.0, 1.0f, 0.035}, {1.5, 0.25f, 0.018}};
  AddStrike(track,
            {.freq = 196.0, .length = 0.16, .attack = 0.004, .bendCents = -150.0},
            kBump);
  return Finish("refused", track, -12.0);
}

platform::AudioClipPtr MakeKnock() {
  Track track(kEffectRate, 1, 0.3, false);
  // Wood rings at inharmonic ratios and dies fast.
  constexpr Partial kWood[] = {{1.0, 1.0f, 0.06}, {2.32, 0.35f, 0.03}, {4.1, 0.12f, 0.012}};
  AddStrike(track,
            {.freq = 370.0, .length = 0.3, .attack = 0.001, .glide = 0.25, .glideTau = 0.015},
            kWood);
  AddNoise(track, 0.0, 0.9f, 0.008, 2500.0, 0.06);
  return Finish("hitObstacle", track, -4.0);
}

platform::AudioClipPtr MakeCompleted() {
  Track track(kEffectRate, 1, 2.2, false);
  constexpr Partial kLongBell[] = {
      {1.0, 1.0f, 0.9}, {2.0, 0.22f, 0.45}, {3.0, 0.06f, 0.2}, {4.0, 0.08f, 0.05}};
  // Up the C major triad, then the chord rings with two high sparkles.
  const int run[] = {12, 16, 19, 24};
  for (int i = 0; i < 4; ++i) {
    AddStrike(track, {.start = 0.11 * i, .freq = Note(run[i]), .gain = 0.55f, .length = 0.9},
              kBell);
  }
  for (int semis : {16, 19, 24, 28}) {
    AddStrike(track, {.start = 0.5, .freq = Note(semis), .gain = 0.35f, .length = 1.7}, kLongBell);
  }
  AddStrike(track, {.start = 0.62, .freq = Note(31), .gain = 0.18f, .length = 1.0}, kBell);
  AddStrike(track, {.start = 0.74, .freq = Note(36), .gain = 0.14f, .length = 1.0}, kBell);
  const Wavetable warm{1.0, 0.3, 0.1};
  AddPad(
      track,
      {.start = 0.45, .end = 2.2, .freq = Note(0), .gain = 0.12f, .fadeIn = 0.08, .fadeOut = 1.4},
      warm);
  return Finish("completedLevel", track, -3.0);
}

platform::AudioClipPtr MakeFailed() {
  Track track(kEffectRate, 1, 1.8, false);
  // A rounder tone than the bells: it should say "not this time", not "wrong".
  constexpr Partial kSoft[] = {{1.0, 1.0f, 0.5}, {2.0, 0.3f, 0.25}, {3.0, 0.05f, 0.1}};
  constexpr Partial kLastSoft[] = {{1.0, 1.0f, 0.9}, {2.0, 0.3f, 0.4}, {3.0, 0.05f, 0.15}};
  AddStrike(track, {.start = 0.0, .freq = Note(7), .gain = 0.8f, .length = 0.6, .attack = 0.01},
            kSoft);
  AddStrike(track, {.start = 0.18, .freq = Note(3), .gain = 0.8f, .length = 0.6, .attack = 0.01},
            kSoft);
  AddStrike(track,
            {.start = 0.36,
             .freq = Note(0),
             .gain = 0.9f,
             .length = 1.44,
             .attack = 0.012,
             .bendCents = -35.0},
            kLastSoft);
  AddStrike(track,
            {.start = 0.36,
             .freq = Note(-12),
             .gain = 0.35f,
             .length = 1.44,
             .attack = 0.02,
             .bendCents = -35.0},
            kLastSoft);
  return Finish("levelFailed", track, -4.0);
}

platform::AudioClipPtr MakeBackground() {
  constexpr double kBeat = 0.75;  // 80 beats a minute
  constexpr int kBeatsPerChord = 8;
  constexpr double kChordSeconds = kBeat * kBeatsPerChord;
  struct Chord {
    int bass;
    std::array<int, 4> pad;  // semitones from C4
    std::array<int, 4> arp;  // the notes the arpeggio walks
  };
  const Chord chords[] = {
      {-12, {0, 4, 7, 11}, {7, 12, 16, 19}},   // Cmaj7
      {-15, {-3, 0, 4, 7}, {9, 12, 16, 21}},   // Am7
      {-19, {-3, 0, 5, 9}, {9, 12, 17, 21}},   // F
      {-17, {-1, 2, 7, 11}, {7, 11, 14, 19}},  // G
  };
  constexpr int kChords = 4;
  Track track(kMusicRate, 2, kChordSeconds * kChords, true);

  const Wavetable padWave{1.0, 0.22, 0.06};
  const Wavetable bassWave{1.0, 0.35};
  constexpr Partial kArp[] = {{1.0, 1.0f, 0.55}, {2.0, 0.15f, 0.25}, {3.0, 0.04f, 0.1}};
  // Quarter notes, up and back down, softer off the beat.
  constexpr int kPattern[kBeatsPerChord] = {0, 1, 2, 3, 2, 1, 2, 1};
  constexpr float kAccent[kBeatsPerChord] = {1.0f, 0.7f, 0.8f, 0.85f, 0.75f, 0.65f, 0.75f, 0.6f};

  for (int c = 0; c < kChords; ++c) {
    const Chord& chord = chords[c];
    double at = c * kChordSeconds;
    // Each chord swells in across the change and out across the next, so the seam between
    // the last chord and the first is no different from any other change.
    for (int semis : chord.pad) {
      AddPad(track,
             {.start = at - 1.0,
              .end = at + kChordSeconds + 1.0,
              .freq = Note(semis),
              .gain = 0.10f,
              .fadeIn = 2.0,
              .fadeOut = 2.0},
             padWave);
    }
    AddPad(track,
           {.start = at - 0.5,
            .end = at + kChordSeconds + 0.5,
            .freq = Note(chord.bass),
            .gain = 0.16f,
            .fadeIn = 1.0,
            .fadeOut = 1.0,
            .detuneCents = 1.5},
           bassWave);
    for (int beat = 0; beat < kBeatsPerChord; ++beat) {
      AddStrike(track,
                {.start = at + beat * kBeat,
                 .freq = Note(chord.arp[kPattern[beat]]),
                 .gain = 0.22f * kAccent[beat],
                 .length = 2.4,
                 .attack = 0.006,
                 .pan = (beat % 2 == 0) ? -0.35f : 0.35f},
                kArp);
    }
  }
  return Finish("background", track, -6.0);
}

}  // namespace

std::vector<platform::AudioClipPtr> SynthesizedSounds::All() const {
  std::vector<platform::AudioClipPtr> all = {button,     hitObstacle, completedLevel,
                                             levelFailed, background,  refused};
  all.insert(all.end(), reflects.begin(), reflects.end());
  return all;
}

std::span<const double> ReflectNoteFrequencies() {
  return kReflectNotes;
}

SynthesizedSounds MakeGameSounds() {
  return *MakeGameSounds(std::stop_token{});
}

std::optional<SynthesizedSounds> MakeGameSounds(std::stop_token stop) {
  SynthesizedSounds sounds;
  auto make = [&stop](platform::AudioClipPtr& clip, auto maker) {
    if (!stop.stop_requested()) clip = maker();
  };
  make(sounds.button, MakeButton);
  make(sounds.hitObstacle, MakeKnock);
  make(sounds.completedLevel, MakeCompleted);
  make(sounds.levelFailed, MakeFailed);
  make(sounds.background, MakeBackground);
  make(sounds.refused, MakeRefused);
  for (int i = 0; i < static_cast<int>(kReflectNotes.size()); ++i) {
    make(sounds.reflects.emplace_back(), [i] { return MakeReflect(i); });
  }
  if (stop.stop_requested()) return std::nullopt;
  return sounds;
}

SynthesizedSounds SilentGameSounds() {
  auto named = [](std::string name) {
    return platform::AudioClip::FromPcm(std::move(name), {}, kEffectRate, 1);
  };
  SynthesizedSounds sounds;
  sounds.button = named("button");
  sounds.hitObstacle = named("hitObstacle");
  sounds.completedLevel = named("completedLevel");
  sounds.levelFailed = named("levelFailed");
  sounds.background = named("background");
  sounds.refused = named("refused");
  for (std::size_t i = 0; i < kReflectNotes.size(); ++i) {
    sounds.reflects.push_back(named("reflect" + std::to_string(i + 1)));
  }
  return sounds;
}

platform::Result<void> WriteSoundsAsWav(const SynthesizedSounds& sounds,
                                        const std::filesystem::path& folder) {
  for (const auto& clip : sounds.All()) {
    if (!clip) continue;
    auto written = clip->WriteWav(folder / (clip->Name() + ".wav"));
    if (!written) return written;
  }
  return {};
}

}  // namespace Zendrix
