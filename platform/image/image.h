// Images read back from drawing: the frame just drawn, or a scene rendered off screen.
//
// An Image is plain pixels in memory, rows from the top down, packed tightly, 3 bytes a pixel
// (RGB) or 4 (RGBA); EncodeImagePng turns one into the bytes of a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files/result.h"

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  /// Bytes a pixel: 3 (RGB) or 4 (RGBA).
  int channels = 0;
  /// width × height × channels bytes, rows from the top down.
  std::vector<std::uint8_t> pixels;

  /// The first byte of the pixel at column x, row y (row 0 at the top); x and y must be inside.
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * channels];
  }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
};

/// The whole PNG file of an image.
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodeImagePng(const Image& image);

}  // namespace platform
