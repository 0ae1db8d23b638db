// Textures: pixels in memory that the drawing backends copy to the graphics card on first use.
//
// Pixels are RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows from the top
// down. The engine's own textures (shapes, texts) are white with the coverage in alpha, so a
// colour given when drawing tints them. A texture may be made from a generator that runs on
// the first read of its pixels: a headless run, which never draws, never pays for them. That
// first read is safe from several threads at once, so textures may be shared between engines.
//
// A texture may carry smaller copies of itself (each half the size of the one before), made
// for it rather than filtered from it; drawing picks the one nearest the size on screen, so a
// shape drawn small keeps a clean edge.
//
// Textures are shared through TexturePtr; a backend keeps its copy only while some handle to
// the texture lives, and uploads it again when its version changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace platform {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  /// Fills `pixels` (width × height × 4 bytes, zeroed) with the texture's RGBA.
  using Generator = std::function<void(std::span<std::uint8_t> pixels, int width, int height)>;

  /// A texture of the given RGBA pixels (width × height × 4 bytes).
  static TexturePtr FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  /// A texture whose pixels `generate` makes on their first read.
  static TexturePtr Generated(int width, int height, Generator generate);

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// RGBA bytes, rows from the top down; runs the generator on the first call. The first call
  /// may come from any thread (a helper that draws textures ahead): the generator runs once.
  std::span<const std::uint8_t> Pixels() const;
  /// Replaces the pixels (and the size); backends upload them again. Only for a texture of
  /// one engine: shared textures (the shapes) never change.
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

  /// Hands over the next smaller copy (about half this one's size).
  void SetSmaller(TexturePtr smaller) { smaller_ = std::move(smaller); }
  const Texture* Smaller() const { return smaller_.get(); }
  /// The smallest copy that is still at least `pixelsWide` wide (this one if none is).
  const Texture& LevelFor(float pixelsWide) const {
    const Texture* t = this;
    while (t->smaller_ && static_cast<float>(t->smaller_->width_) >= pixelsWide)
      t = t->smaller_.get();
    return *t;
  }

  /// Never shared by two textures of one run, even after one is gone.
  std::uint64_t Id() const { return id_; }
  /// Changes whenever the pixels do.
  std::uint64_t Version() const { return version_; }

 private:
  struct Key {};

 public:
  // Made through the factories only, so that every texture is shared.
  Texture(Key, int width, int height, std::vector<std::uint8_t> rgba, Generator generate);

 private:
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable Generator generate_;
  mutable std::once_flag generated_;
  TexturePtr smaller_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace platform
