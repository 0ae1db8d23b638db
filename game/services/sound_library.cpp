/*
 * Turns the game's clips into one block of bytes and back, and fills clips already handed out from
 * a worker thread. The constructor makes a promise for each clip and puts deferred clips on their
 * futures. The first Start runs Load, which decodes the stored file or synthesizes, fulfils the
 * promises and only then writes to disk. Encoder, Slots and promises all follow the order of
 * SynthesizedSounds::All(), so a change to that order must reach each of them. The promises are
 * fulfilled by Load, or by Close when no worker ever started.
 */
#include "game/services/sound_library.h"

#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/app_identity.h"
#include "platform/files/files.h"

#ifndef BANTOVELLE_SOUND_RECIPE
#define BANTOVELLE_SOUND_RECIPE "unknown"
#endif

namespace Zendrix {
namespace {

constexpr char kMagic[8] = {'B', 'T', 'V', 'S', 'O', 'U', 'N', 'D'};
// Goes up with any change to the byte layout: the decoder turns away other numbers before it reads
// a clip, and the worker then makes the file again.
constexpr std::uint32_t kFormat = 1;
constexpr const char* kFilePrefix = "sounds-";
constexpr const char* kFileSuffix = ".bin";
// Far above what the game makes; a header that claims more is damaged.
constexpr std::uint32_t kMostClips = 256;
constexpr std::uint32_t kLongestName = 256;
// The game's sounds take about 3 MB; a file much larger is not one of them.
constexpr std::size_t kLargestFile = 64u << 20;

// FNV-1a, 64 bits: enough to tell a damaged file, cheap enough to run on every start.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Numbers go out lowest byte first whatever the machine's own order, so U32(1) gives 01 00 00 00.
// Text is its length, then its bytes, with no terminator.
class Writer {
 public:
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Text(std::string_view t) {
    U32(static_cast<std::uint32_t>(t.size()));
    Bytes(t.data(), t.size());
  }
  std::vector<std::uint8_t> out;
};

// U32 does not check the end, so callers ask Has first. Has subtracts rather than adds, so a huge
// `n` cannot wrap; this relies on `at` never passing the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}
  bool Has(std::size_t n) const { return bytes.size() - at >= n; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at++]) << (8 * i);
    return v;
  }
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Every clip in the order of SynthesizedSounds::All(), into the fields it came from.
std::vector<platform::AudioClipPtr*> Slots(SynthesizedSounds& s, std::size_t reflects) {
  // The slots point into `s` itself, so `s` must stay in place, and `reflects` must not grow,
  // while they are in use.
  s.reflects.resize(reflects);
  std::vector<platform::AudioClipPtr*> slots = {&s.button,      &s.hitObstacle, &s.completedLevel,
                                                &s.levelFailed, &s.background,  &s.refused};
  for (auto& r : s.reflects) slots.push_back(&r);
  return slots;
}
// The number of named clips that Slots lists before the reflects; a new named clip changes both,
// and All() too.
constexpr std::size_t kFixedClips = 6;

}  // namespace

std::string_view SoundRecipe() {
  return BANTOVELLE_SOUND_RECIPE;
}

std::vector<std::uint8_t> EncodeSoundFile(const SynthesizedSounds& sounds,
                                          std::string_view recipe) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.U32(kFormat);
  w.Text(recipe);
  const std::vector<platform::AudioClipPtr> clips = sounds.All();
  w.U32(static_cast<std::uint32_t>(clips.size()));
  for (const auto& clip : clips) {
    // A null clip is written with rate 0, which the decoder refuses, so only a set without nulls
    // can be read back.
    w.Text(clip ? clip->Name() : "");
    w.U32(clip ? static_cast<std::uint32_t>(clip->SampleRate()) : 0);
    w.U32(clip ? static_cast<std::uint32_t>(clip->Channels()) : 0);
    std::span<const std::int16_t> samples;
    if (clip) samples = clip->Samples();
    w.U32(static_cast<std::uint32_t>(samples.size()));
    w.out.reserve(w.out.size() + samples.size() * 2 + 8);
    for (std::int16_t s : samples) {
      const auto u = static_cast<std::uint16_t>(s);
      w.out.push_back(static_cast<std::uint8_t>(u));
      w.out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
  }
  // The sum is taken before its own eight bytes are appended, so it covers everything ahead of it.
  w.U64(Checksum(w.out));
  return std::move(w.out);
}

platform::Result<SynthesizedSounds> DecodeSoundFile(std::span<const std::uint8_t> bytes,
                                                    std::string_view recipe) {
  using platform::Failure;
  // At least 16 bytes, magic and checksum, so that taking off the last 8 below cannot wrap.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return Failure{"not a file of the game's sounds"};
  }
  const auto body = bytes.first(bytes.size() - 8);
  std::uint64_t stored = 0;
  for (int i = 0; i < 8; ++i)
    stored |= static_cast<std::uint64_t>(bytes[body.size() + i]) << (8 * i);
  if (Checksum(body) != stored) return Failure{"damaged: its checksum does not match"};

  Reader r(body);
  r.at = sizeof kMagic;
  if (!r.Has(8) || r.U32() != kFormat) return Failure{"of another format"};
  const std::uint32_t recipeSize = r.U32();
  if (!r.Has(recipeSize) ||
      std::string_view(reinterpret_cast<const char*>(body.data() + r.at), recipeSize) != recipe) {
    return Failure{"made by another recipe"};
  }
  r.at += recipeSize;
  if (!r.Has(4)) return Failure{"cut short"};
  const std::uint32_t count = r.U32();
  // The lower bound keeps the subtraction below from wrapping. A count of 14 gives 6 named clips
  // and 8 reflects.
  if (count < kFixedClips || count > kMostClips) return Failure{"of another set of sounds"};

  SynthesizedSounds sounds;
  std::vector<platform::AudioClipPtr*> slots = Slots(sounds, count - kFixedClips);
  for (platform::AudioClipPtr* slot : slots) {
    if (!r.Has(4)) return Failure{"cut short"};
    const std::uint32_t nameSize = r.U32();
    // The 12 bytes are the three numbers after the name. Testing the name's length first keeps the
    // sum from wrapping in 32 bits.
    if (nameSize > kLongestName || !r.Has(nameSize + 12)) return Failure{"cut short"};
    std::string name(reinterpret_cast<const char*>(body.data() + r.at), nameSize);
    r.at += nameSize;
    const std::uint32_t rate = r.U32(), channels = r.U32(), samples = r.U32();
    // `samples` counts both channels together, so stereo needs an even number. The channel test
    // comes first and so also prevents a division by zero.
    if (rate < 1000 || rate > 384000 || (channels != 1 && channels != 2) ||
        samples % channels != 0) {
      return Failure{"the sound \"" + name + "\" has an impossible layout"};
    }
    // Tested before the buffer is made, so a false count cannot ask for more memory than the file
    // could fill.
    if (!r.Has(static_cast<std::size_t>(samples) * 2)) return Failure{"cut short"};
    std::vector<std::int16_t> pcm(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
      // Low byte first: FE FF becomes 65534, which as 16 signed bits is -2.
      pcm[i] = static_cast<std::int16_t>(body[r.at] | (body[r.at + 1] << 8));
      r.at += 2;
    }
    *slot = platform::AudioClip::FromPcm(std::move(name), std::move(pcm), static_cast<int>(rate),
                                         static_cast<int>(channels));
  }
  if (r.at != body.size()) return Failure{"longer than its sounds"};
  return sounds;
}

std::filesystem::path SoundFilePath(const std::filesystem::path& folder) {
  return folder / (std::string(kFilePrefix) + std::string(SoundRecipe()) + kFileSuffix);
}

namespace {

// Removes the sound files of other recipes from `folder`.
void RemoveOtherRecipes(const std::filesystem::path& folder, const std::filesystem::path& keep) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path() != keep && name.starts_with(kFilePrefix) && name.ends_with(kFileSuffix)) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

// The worker: the stored sounds if they are good, else new ones, stored.
SoundOrigin Load(const std::filesystem::path& folder, std::stop_token stop,
                 std::vector<std::promise<platform::AudioClipPtr>>& made) {
  // Fulfils every promise, with null where a clip is lacking, so that no waiter hangs. A promise
  // set twice throws, so no path may touch `made` after this.
  auto hand = [&made](SynthesizedSounds& sounds) {
    std::vector<platform::AudioClipPtr> clips = sounds.All();
    for (std::size_t i = 0; i < made.size(); ++i) {
      made[i].set_value(i < clips.size() ? clips[i] : nullptr);
    }
  };
  // No folder (none could be used, or the run keeps nothing): made, and kept nowhere, never
  // in the current folder.
  const bool keeps = !folder.empty();
  const std::filesystem::path file = keeps ? SoundFilePath(folder) : std::filesystem::path();
  std::error_code ec;
  if (keeps && std::filesystem::exists(file, ec)) {
    auto text = platform::ReadTextFile(file, {"a file of the game's sounds", kLargestFile});
    if (stop.stop_requested()) {
      for (auto& m : made) m.set_value(nullptr);
      return SoundOrigin::kAbandoned;
    }
    if (text) {
      auto bytes = std::as_bytes(std::span(text.Value()));
      auto stored = DecodeSoundFile(
          {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, SoundRecipe());
      // The decoder accepts any count from 6 to 256; only this test ties the file to the number of
      // clips handed out.
      if (stored && stored.Value().All().size() == made.size()) {
        hand(stored.Value());
        return SoundOrigin::kStored;
      }
      platform::PrintNote("the stored sounds %s are %s; making them again", file.string().c_str(),
                          stored ? "of another set of sounds" : stored.Error().c_str());
    }
  }
  std::optional<SynthesizedSounds> fresh = MakeGameSounds(stop);
  if (!fresh) {
    for (auto& m : made) m.set_value(nullptr);
    return SoundOrigin::kAbandoned;
  }
  // Handed over before the file is written, so a clip being waited for does not also wait for the
  // disk.
  hand(*fresh);
  if (!keeps) return SoundOrigin::kMadeOnly;
  auto written = platform::WriteFileAtomically(file, EncodeSoundFile(*fresh, SoundRecipe()));
  if (!written) {
    platform::PrintNote("the sounds cannot be kept for the next start: %s",
                        written.Error().c_str());
    return SoundOrigin::kMadeOnly;
  }
  // Reached only after a successful write; a failed one leaves the other recipes' files alone.
  RemoveOtherRecipes(folder, file);
  return SoundOrigin::kMade;
}

}  // namespace

struct SoundLibrary::State {
  std::filesystem::path folder;
  std::vector<std::promise<platform::AudioClipPtr>> made;  // one a clip, in the order of All()
  std::promise<SoundOrigin> origin;
  std::mutex mutex;
  bool started = false;
  bool closed = false;
  std::jthread worker;

  // The lock is held while the thread is made, so several clips asking at once start one worker.
  // After Close a surviving clip may still call this, and `closed` then keeps the fulfilled
  // promises from being set again.
  void Start() {
    std::lock_guard lock(mutex);
    if (started || closed) return;
    started = true;
    worker =
        std::jthread([this](std::stop_token stop) { origin.set_value(Load(folder, stop, made)); });
  }
  // Stops and waits for the worker, or, when it never ran, makes every clip silent.
  void Close() {
    // Load never takes this mutex, so joining under it cannot deadlock. The worker uses a plain
    // pointer to this State, so it must end before the library lets go of it.
    std::lock_guard lock(mutex);
    closed = true;
    if (started) {
      worker.request_stop();
      worker.join();
      return;
    }
    for (auto& m : made) m.set_value(nullptr);
    origin.set_value(SoundOrigin::kAbandoned);
  }
};

SoundLibrary::SoundLibrary(std::filesystem::path folder) : state_(std::make_shared<State>()) {
  state_->folder = std::move(folder);
  // Deferred clips named like the ones that will come, in the order of All().
  SynthesizedSounds named = SilentGameSounds();
  std::vector<platform::AudioClipPtr*> slots = Slots(named, named.reflects.size());
  state_->made.resize(slots.size());
  // The callback shares ownership of State, so a clip that holds it can call Start even after the
  // library is gone.
  auto start = [state = state_] { state->Start(); };
  for (std::size_t i = 0; i < slots.size(); ++i) {
    *slots[i] = platform::AudioClip::Deferred((*slots[i])->Name(),
                                              state_->made[i].get_future().share(), start);
  }
  sounds_ = std::make_shared<const SynthesizedSounds>(std::move(named));
  origin_ = state_->origin.get_future().share();
}

SoundLibrary::~SoundLibrary() {
  // Clips may still own a share of State, so dropping `state_` alone might not stop the worker.
  state_->Close();
}

void SoundLibrary::Start() {
  state_->Start();
}

SoundOrigin SoundLibrary::WaitForOrigin() {
  // Without this, the wait below would never end if nothing else had started the worker.
  Start();
  return origin_.get();
}

}  // namespace Zendrix
