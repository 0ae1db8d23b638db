/*
 * Turns WAV bytes, Ogg Vorbis bytes or raw samples into clips of interleaved 16-bit PCM, and
 * writes clips back out as WAV. Load picks a decoder by the file's first four bytes, and both
 * decoders pass channels and rate through Layout before they build a clip. A deferred clip holds a
 * shared future instead of samples, and Sound follows it to the clip that has them, blocking if
 * need be. Code that reads samples_ of a possibly deferred clip must go through Sound first, as
 * EncodeWav does. The decoders report bad input as a Failure.
 */
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/files/files.h"

namespace platform {

namespace {

// Both bounds are inclusive and apply to decoded files; FromPcm asks only for a rate above 0.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

std::uint32_t ReadU32(const std::uint8_t* p) {
  // The top byte is made unsigned before its shift, since a promoted int would move into the sign
  // bit. Bytes 44 AC 00 00 give 44100.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Writes little-endian fields into a buffer sized beforehand.
struct Writer {
  std::uint8_t* at;
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void U16(std::uint16_t v) {
    *at++ = static_cast<std::uint8_t>(v);
    *at++ = static_cast<std::uint8_t>(v >> 8);
  }
  // Copies exactly four characters, without the terminator.
  void Tag(const char* tag) {
    std::memcpy(at, tag, 4);
    at += 4;
  }
};

// Full scale is 32767, so 0.5 gives 16384 (16383.5 rounded away from zero); the ends are clamped
// first because lround's result must fit 16 bits.
std::int16_t FromUnit(double v) {
  if (!(v > -1.0)) return -32768;  // also NaN
  if (v >= 1.0) return 32767;
  return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

Failure Fail(const std::string& name, const std::string& what) {
  return Failure{"sound \"" + name + "\": " + what};
}

// On refusal the error is a phrase starting with "has", which the caller completes with a subject
// such as "the WAV file". On success the error is left alone.
bool Layout(const std::string& name, int rate, int channels, std::string& error) {
  if (channels != 1 && channels != 2) {
    error = "has " + std::to_string(channels) + " channels; only mono or stereo can play";
    return false;
  }
  if (rate < kMinRate || rate > kMaxRate) {
    error = "has a sample rate of " + std::to_string(rate) + " Hz, outside 1000 to 384000";
    return false;
  }
  return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                     int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels) {}

AudioClipPtr AudioClip::Deferred(std::string name, std::shared_future<AudioClipPtr> made,
                                 std::function<void()> needed) {
  assert(made.valid() && "AudioClip::Deferred needs a future that something will fulfil");
  // The empty 44100 Hz mono layout is what Sound falls back on if the future yields null.
  auto* clip = new AudioClip(std::move(name), {}, 44100, 1);
  clip->made_ = std::move(made);
  clip->needed_ = std::move(needed);
  return AudioClipPtr(clip);
}

bool AudioClip::IsReady() const {
  // A zero wait only polls. A clip without a future is ready from the start.
  return !made_.valid() || made_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The callback runs before the blocking get, and again on each call made while the future is still
// pending. The recursion handles a deferred clip whose result is itself deferred. The reference
// stays valid as long as this clip does, because its future keeps the result alive.
const AudioClip& AudioClip::Sound() const {
  if (!made_.valid()) return *this;
  if (needed_ && !IsReady()) needed_();
  const AudioClipPtr& made = made_.get();
  return made ? made->Sound() : *this;
}

AudioClipPtr AudioClip::FromPcm(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                int channels) {
  assert((channels == 1 || channels == 2) && "AudioClip::FromPcm: channels must be 1 or 2");
  assert(sampleRate > 0 && "AudioClip::FromPcm: the sample rate is in Hz and above 0");
  assert(samples.size() % static_cast<std::size_t>(channels < 1 ? 1 : channels) == 0 &&
         "AudioClip::FromPcm: a partial frame at the end");
  // With asserts compiled out, bad arguments are repaired instead: five samples called stereo
  // become four, dropping the partial frame.
  if (channels != 2) channels = 1;
  if (sampleRate <= 0) sampleRate = 44100;
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), sampleRate, channels));
}

Result<AudioClipPtr> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(name, "not a WAV file (it does not start with RIFF....WAVE)");
  }
  // The first chunk of each kind wins, and decoding waits until the walk ends, so their order does
  // not matter. Both pointers look into the caller's bytes.
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks follow each other, each padded to an even size; unknown ones are skipped.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint8_t* head = bytes.data() + at;
    std::size_t size = ReadU32(head + 4);
    std::size_t left = bytes.size() - (at + 8);
    if (std::memcmp(head, "fmt ", 4) == 0 && !fmt) {
      if (size > left) return Fail(name, "the WAV format chunk is cut short");
      fmt = head + 8;
      fmtSize = size;
    } else if (std::memcmp(head, "data", 4) == 0 && !data) {
      // Streaming writers leave the size unset; a cut file keeps what arrived.
      data = head + 8;
      dataSize = size < left ? size : left;
    }
    if (size > left) break;
    // The pad byte is not counted in the stored size: a 5-byte chunk advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  // Sixteen bytes are needed to reach the bit depth, read at offset 14.
  if (!fmt || fmtSize < 16) return Fail(name, "the WAV file has no format chunk");
  if (!data) return Fail(name, "the WAV file has no data chunk");

  int format = ReadU16(fmt);
  int channels = ReadU16(fmt + 2);
  std::uint32_t storedRate = ReadU32(fmt + 4);
  // Pinned to 384001 so that a huge unsigned rate cannot turn negative as an int; Layout then
  // refuses it.
  int rate = storedRate > static_cast<std::uint32_t>(kMaxRate) ? kMaxRate + 1
                                                               : static_cast<int>(storedRate);
  int bits = ReadU16(fmt + 14);
  if (format == 0xFFFE && fmtSize >= 26) format = ReadU16(fmt + 24);  // the sub-format's code
  std::string error;
  if (!Layout(name, rate, channels, error)) return Fail(name, "the WAV file " + error);
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floating = format == 3 && (bits == 32 || bits == 64);
  if (!pcm && !floating) {
    return Fail(name, "the WAV encoding (format " + std::to_string(format) + ", " +
                          std::to_string(bits) +
                          " bits) is not supported; save it as 16-bit PCM or as Ogg Vorbis");
  }

  std::size_t bytesPerSample = static_cast<std::size_t>(bits) / 8;
  // Layout and the encoding check have ruled out a zero divisor. Division drops a trailing partial
  // frame: 10 bytes of 16-bit stereo give 2 frames.
  std::size_t frames = dataSize / (bytesPerSample * static_cast<std::size_t>(channels));
  std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::uint8_t* p = data + i * bytesPerSample;
    if (floating) {
      if (bits == 32) {
        float f;
        // Copied rather than cast, since the sample may not be aligned for a float.
        std::memcpy(&f, p, 4);
        samples[i] = FromUnit(f);
      } else {
        double d;
        std::memcpy(&d, p, 8);
        samples[i] = FromUnit(d);
      }
    } else if (bits == 8) {
      // 8-bit WAV is unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      samples[i] = static_cast<std::int16_t>((p[0] - 128) * 256);
    } else {  // little-endian signed: the top two bytes are the 16-bit sample
      samples[i] = static_cast<std::int16_t>(p[bytesPerSample - 2] | (p[bytesPerSample - 1] << 8));
    }
  }
  if (samples.empty()) return Fail(name, "the WAV file holds no sound");
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), rate, channels));
}

Result<AudioClipPtr> AudioClip::FromOgg(std::string name, std::span<const std::uint8_t> bytes) {
  auto decoded = detail::DecodeOggVorbis(bytes);
  if (!decoded) return Fail(name, decoded.Error());
  detail::DecodedPcm& pcm = decoded.Value();
  std::string error;
  if (!Layout(name, pcm.sampleRate, pcm.channels, error)) {
    return Fail(name, "the Ogg Vorbis stream " + error);
  }
  if (pcm.samples.empty()) return Fail(name, "the Ogg Vorbis stream holds no sound");
  return AudioClipPtr(
      new AudioClip(std::move(name), std::move(pcm.samples), pcm.sampleRate, pcm.channels));
}

Result<AudioClipPtr> AudioClip::Load(const std::filesystem::path& path) {
  // Minutes of CD-quality sound; the game's clips are seconds long.
  constexpr ReadLimit kClipLimit{"a sound file", std::size_t{64} << 20};
  auto read = ReadTextFile(path, kClipLimit);
  if (!read) return Failure{read.Error()};
  const std::string& text = read.Value();
  // The span views the string inside read, which must outlive the decoding below.
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size());
  std::string name = path.stem().string();
  Result<AudioClipPtr> clip = Failure{};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    clip = FromOgg(name, bytes);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    clip = FromWav(name, bytes);
  } else {
    return Failure{path.string() + ": not a WAV or Ogg Vorbis file"};
  }
  if (!clip) return Failure{path.string() + ": " + clip.Error()};
  return clip;
}

std::vector<std::uint8_t> AudioClip::EncodeWav() const {
  const AudioClip& sound = Sound();
  const int channels = sound.channels_, rate = sound.sampleRate_;
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples_.size() * 2);
  // The header takes 12 + 24 + 8 = 44 bytes. Writer checks no bounds, so this size must match the
  // writes below exactly.
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
  Writer w{out.data()};
  w.Tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(static_cast<std::uint16_t>(channels));
  w.U32(static_cast<std::uint32_t>(rate));
  // Bytes per second: 44100 Hz stereo gives 176400.
  w.U32(static_cast<std::uint32_t>(rate * channels * 2));
  w.U16(static_cast<std::uint16_t>(channels * 2));
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (std::int16_t s : sound.samples_) w.U16(static_cast<std::uint16_t>(s));
  return out;
}

Result<void> AudioClip::WriteWav(const std::filesystem::path& path) const {
  std::vector<std::uint8_t> wav = EncodeWav();
  return WriteFileAtomically(path, std::span<const std::uint8_t>(wav));
}

}  // namespace platform
