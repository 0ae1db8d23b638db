// Pixels of textures drawn by code, kept in a file between runs: a start reads them back
// instead of drawing them again (the interface's icons alone are about 70 ms of drawing).
//
//   TextureKeep keep = TextureKeep::Read(folder, recipe);
//   keep.Fill(textures);                    // the named ones it holds need no drawing now
//   if (keep.Missing(textures)) TextureKeep::Write(folder, recipe, textures);  // later, aside
//
// Only textures with a kept name take part (Texture::Generated). The file is named for the
// recipe, a hash of the code that draws the textures, so a change to that code draws them anew;
// a file that is damaged, cut short, of another recipe or of impossible sizes is not used (it
// is written anew), and a texture is given kept pixels only under its own name and size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/result.h"
#include "platform/render/texture.h"

namespace platform {

class TextureKeep {
 public:
  /// The file of `recipe` in `folder`.
  static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                       std::string_view recipe);
  /// The kept pixels of `recipe` in `folder`; none when there is no such file, and none, with
  /// a note that says why, when the file cannot be used.
  static TextureKeep Read(const std::filesystem::path& folder, std::string_view recipe);
  /// The same from a file's bytes; a failure says why they cannot be used.
  static Result<TextureKeep> Decode(std::string bytes, std::string_view recipe);

  /// The file's bytes holding the pixels of the named ones among `textures` (drawing any not
  /// drawn yet), each name once.
  static std::vector<std::uint8_t> Encode(std::span<const Texture* const> textures,
                                          std::string_view recipe);
  /// Writes them to the file of `recipe` in `folder` (atomically) and removes the files of
  /// other recipes there.
  [[nodiscard]] static Result<void> Write(const std::filesystem::path& folder,
                                          std::string_view recipe,
                                          std::span<const Texture* const> textures);

  /// Gives each named one of `textures` not read yet the pixels kept under its name, when
  /// they are of its size; returns how many it gave.
  std::size_t Fill(std::span<const Texture* const> textures) const;
  /// Whether some named one of `textures` has no pixels here (of its size).
  bool Missing(std::span<const Texture* const> textures) const;
  /// Textures held.
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    int width = 0, height = 0;
    std::size_t offset = 0;  // of its pixels in bytes_
  };
  const Entry* Find(const Texture& t) const;

  // The file's bytes; the textures filled from it hold on to them.
  std::shared_ptr<const std::string> bytes_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace platform
