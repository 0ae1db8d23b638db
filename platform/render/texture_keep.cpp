/*
 * Turns textures into one block of bytes and back, so that drawn pixels outlive the run. Encode
 * lays the named textures out behind a header and ends with a checksum; Decode checks the whole
 * block and notes where each texture's pixels start, copying none of them. Read and Write wrap
 * these two with the file handling. Fill then points textures into the block, and Missing tells
 * whether a new file is worth writing.
 */
#include "platform/render/texture_keep.h"

#include <cstring>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/core/app_identity.h"
#include "platform/files/files.h"

namespace platform {
namespace {

// Eight characters with no terminating zero, so each use states the length.
constexpr char kMagic[8] = {'B', 'T', 'V', 'T', 'E', 'X', 'T', 'S'};
constexpr std::uint32_t kFormat = 1;
// Write recognises the files of other recipes by this start and the suffix below.
constexpr std::string_view kFilePrefix = "textures-";
constexpr std::string_view kFileSuffix = ".bin";
// Far above what the game draws; a file that claims more is damaged.
constexpr std::uint32_t kMostTextures = 4096;
constexpr std::uint32_t kLongestName = 256;
constexpr std::uint32_t kWidest = 4096;
constexpr std::size_t kLargestFile = 256u << 20;

// 64 bits over whole words, so that checking a few megabytes costs well under a millisecond:
// enough to tell a damaged file, not a defence against a crafted one (nothing read here is
// more than pixels).
std::uint64_t Checksum(std::string_view bytes) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (((h << 29) | (h >> 35)) ^ w) * 0xBF58476D1CE4E5B9ull;
  }
  // The last 0 to 7 bytes: 19 bytes make two words and three single steps.
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<std::uint8_t>(bytes[i])) * 0x100000001B3ull;
  return h ^ (h >> 31);
}

void PutU32(std::string& out, std::uint32_t v) {
  // Lowest byte first: 258 becomes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutText(std::string& out, std::string_view t) {
  PutU32(out, static_cast<std::uint32_t>(t.size()));
  out.append(t);
}

// Reads the little-endian fields of a file, never past its end.
class Reader {
 public:
  explicit Reader(std::string_view b) : bytes_(b) {}
  // To be asked before reading or skipping, since U32 and Skip check nothing. That keeps at_
  // within the bytes, so the subtraction cannot wrap, as at_ + n could.
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::uint32_t{static_cast<std::uint8_t>(bytes_[at_++])} << (8 * i);
    return v;
  }
  std::string_view Take(std::size_t n) {
    std::string_view t = bytes_.substr(at_, n);
    at_ += n;
    return t;
  }
  std::size_t At() const { return at_; }
  void Skip(std::size_t n) { at_ += n; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::size_t PixelBytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::filesystem::path TextureKeep::FileFor(const std::filesystem::path& folder,
                                           std::string_view recipe) {
  return folder / (std::string(kFilePrefix) + std::string(recipe) + std::string(kFileSuffix));
}

Result<TextureKeep> TextureKeep::Decode(std::string bytes, std::string_view recipe) {
  const std::string_view all(bytes);
  // At least 16 bytes, so that cutting off the 8 of the checksum below cannot go under zero.
  if (all.size() < sizeof kMagic + 8 ||
      all.substr(0, sizeof kMagic) != std::string_view(kMagic, 8)) {
    return Failure{"not a file of kept textures"};
  }
  const std::string_view body = all.substr(0, all.size() - 8);
  std::uint64_t stored = 0;
  for (int i = 0; i < 8; ++i) {
    stored |= std::uint64_t{static_cast<std::uint8_t>(all[body.size() + i])} << (8 * i);
  }
  if (Checksum(body) != stored) return Failure{"damaged: its checksum does not match"};

  Reader r(body);
  r.Skip(sizeof kMagic);
  if (!r.Has(8) || r.U32() != kFormat) return Failure{"of another format"};
  const std::uint32_t recipeSize = r.U32();
  if (!r.Has(recipeSize) || r.Take(recipeSize) != recipe) return Failure{"made by another recipe"};
  if (!r.Has(4)) return Failure{"cut short"};
  const std::uint32_t count = r.U32();
  if (count > kMostTextures) return Failure{"of more textures than the game draws"};

  TextureKeep keep;
  for (std::uint32_t n = 0; n < count; ++n) {
    if (!r.Has(4)) return Failure{"cut short"};
    const std::uint32_t nameSize = r.U32();
    // The length limit comes first, so nameSize + 8 cannot wrap; the 8 covers the width and height
    // read below.
    if (nameSize == 0 || nameSize > kLongestName || !r.Has(nameSize + 8)) {
      return Failure{"cut short"};
    }
    std::string name(r.Take(nameSize));
    const std::uint32_t width = r.U32(), height = r.U32();
    if (width == 0 || height == 0 || width > kWidest || height > kWidest) {
      return Failure{"the texture \"" + name + "\" has an impossible size"};
    }
    const std::size_t size = PixelBytes(static_cast<int>(width), static_cast<int>(height));
    if (!r.Has(size)) return Failure{"cut short"};
    // The body starts at the first byte of the file, so this offset holds for bytes_ too.
    const Entry entry{static_cast<int>(width), static_cast<int>(height), r.At()};
    r.Skip(size);
    if (!keep.entries_.emplace(std::move(name), entry).second) {
      return Failure{"it holds a texture twice"};
    }
  }
  if (!r.AtEnd()) return Failure{"longer than its textures"};
  // Moved only now, because `all`, `body` and the reader look into `bytes`. Entries hold offsets,
  // not pointers, so the move leaves them right.
  keep.bytes_ = std::make_shared<const std::string>(std::move(bytes));
  return keep;
}

TextureKeep TextureKeep::Read(const std::filesystem::path& folder, std::string_view recipe) {
  const std::filesystem::path file = FileFor(folder, recipe);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  auto bytes = ReadTextFile(file, {"a file of kept textures", kLargestFile});
  if (!bytes) {
    PrintNote("the kept textures cannot be read (%s); drawing them again", bytes.Error().c_str());
    return {};
  }
  auto keep = Decode(std::move(bytes.Value()), recipe);
  if (!keep) {
    PrintNote("the kept textures %s are %s; drawing them again", file.string().c_str(),
              keep.Error().c_str());
    return {};
  }
  return std::move(keep.Value());
}

std::vector<std::uint8_t> TextureKeep::Encode(std::span<const Texture* const> textures,
                                              std::string_view recipe) {
  // Layout: the eight characters, the format, the recipe with its length, the number of textures,
  // then for each its name with its length, width, height and pixels, and last the checksum of all
  // before it. Numbers are little-endian, four bytes each except the eight of the checksum.
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kFormat);
  PutText(out, recipe);
  std::vector<const Texture*> kept;
  std::unordered_set<std::string_view> names;
  for (const Texture* t : textures) {
    const std::string& name = t->KeptName();
    // The same limits as in Decode, since one entry outside them would make it refuse the whole
    // file.
    if (name.empty() || name.size() > kLongestName || t->Width() <= 0 || t->Height() <= 0 ||
        t->Width() > static_cast<int>(kWidest) || t->Height() > static_cast<int>(kWidest)) {
      continue;
    }
    // The first texture of a name wins; Decode refuses a file with the same name twice.
    if (names.insert(name).second) kept.push_back(t);
  }
  PutU32(out, static_cast<std::uint32_t>(kept.size()));
  for (const Texture* t : kept) {
    PutText(out, t->KeptName());
    PutU32(out, static_cast<std::uint32_t>(t->Width()));
    PutU32(out, static_cast<std::uint32_t>(t->Height()));
    const std::span<const std::uint8_t> px = t->Pixels();
    out.append(reinterpret_cast<const char*>(px.data()), px.size());
  }
  const std::uint64_t sum = Checksum(out);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(sum >> (8 * i)));
  return {out.begin(), out.end()};
}

Result<void> TextureKeep::Write(const std::filesystem::path& folder, std::string_view recipe,
                                std::span<const Texture* const> textures) {
  const std::filesystem::path file = FileFor(folder, recipe);
  // Old files go only after the new one is written, so a failure here leaves them in place.
  if (auto written = WriteFileAtomically(file, Encode(textures, recipe)); !written) {
    return Failure{written.Error()};
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path() != file && name.starts_with(kFilePrefix) && name.ends_with(kFileSuffix)) {
      // A file that cannot be removed is not reported: Read opens just the file of its own recipe.
      std::filesystem::remove(entry.path(), ec);
    }
  }
  return {};
}

const TextureKeep::Entry* TextureKeep::Find(const Texture& t) const {
  if (t.KeptName().empty()) return nullptr;
  auto it = entries_.find(t.KeptName());
  // A texture whose size changed counts as not held, so Fill passes it over and Missing asks for a
  // new file.
  if (it == entries_.end() || it->second.width != t.Width() || it->second.height != t.Height()) {
    return nullptr;
  }
  return &it->second;
}

std::size_t TextureKeep::Fill(std::span<const Texture* const> textures) const {
  std::size_t given = 0;
  for (const Texture* t : textures) {
    const Entry* e = Find(*t);
    if (!e) continue;
    // The textures share the file's bytes: nothing is copied.
    const auto* px = reinterpret_cast<const std::uint8_t*>(bytes_->data() + e->offset);
    if (t->Adopt(bytes_, {px, PixelBytes(e->width, e->height)})) ++given;
  }
  return given;
}

bool TextureKeep::Missing(std::span<const Texture* const> textures) const {
  for (const Texture* t : textures) {
    // Textures without a name never go into the file, so they must not ask for one.
    if (!t->KeptName().empty() && !Find(*t)) return true;
  }
  return false;
}

}  // namespace platform
