// A fingerprint of a texture's pixels, for tests that pin down what code-made textures draw.
#pragma once

#include <cstdint>

#include "platform/render/texture.h"

namespace testing_support {

/// FNV-1a (64 bits) of the RGBA bytes of `texture` and of every smaller copy after it.
inline std::uint64_t PixelHash(const platform::Texture& texture) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const platform::Texture* t = &texture; t; t = t->Smaller()) {
    for (std::uint8_t b : t->Pixels()) h = (h ^ b) * 0x100000001b3ull;
  }
  return h;
}

}  // namespace testing_support
