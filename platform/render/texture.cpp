/*
 * Makes textures either from ready pixels or from a generator that waits until something reads
 * them. Both factories number their textures from one process-wide counter. Reading goes through a
 * once flag, while replacing the pixels drops a waiting generator and raises the version.
 */
#include "platform/render/texture.h"

#include <atomic>
#include <cassert>
#include <utility>

namespace platform {
namespace {
// Shared by every engine and thread.
std::atomic<std::uint64_t> g_nextId{1};

// Widened before multiplying, so large sides do not overflow an int; a negative side counts as 0.
size_t ByteCount(int width, int height) {
  return static_cast<size_t>(width < 0 ? 0 : width) * static_cast<size_t>(height < 0 ? 0 : height) *
         4;
}
}  // namespace

Texture::Texture(Key, int width, int height, std::vector<std::uint8_t> rgba, Generator generate)
    : width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      generate_(std::move(generate)),
      id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

TexturePtr Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  assert(rgba.size() == ByteCount(width, height) &&
         "Texture::FromPixels: width × height × 4 bytes");
  rgba.resize(ByteCount(width, height));
  return std::make_shared<Texture>(Key{}, width, height, std::move(rgba), Generator{});
}

TexturePtr Texture::Generated(int width, int height, Generator generate) {
  return std::make_shared<Texture>(Key{}, width, height, std::vector<std::uint8_t>{},
                                   std::move(generate));
}

std::span<const std::uint8_t> Texture::Pixels() const {
  // Once, even when engines on several threads draw the same shared texture first together.
  std::call_once(generated_, [this] {
    if (!generate_) return;
    pixels_.assign(ByteCount(width_, height_), 0);
    // Moved to a local, so that whatever the generator captured is released once it has run.
    Generator generate = std::move(generate_);
    generate_ = nullptr;
    generate(pixels_, width_, height_);
  });
  return pixels_;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  assert(rgba.size() == ByteCount(width, height) && "Texture::SetPixels: width × height × 4 bytes");
  rgba.resize(ByteCount(width, height));
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // Otherwise a first read after this would run the generator and draw over the new pixels.
  generate_ = nullptr;
  ++version_;
}

}  // namespace platform
