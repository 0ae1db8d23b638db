// PNG encoding of pixels in memory, and the decoding that tests and tools use to read a PNG
// back.
//
// Pixels are 8-bit channels, 3 a pixel (RGB) or 4 (RGBA), rows from the top of the image
// down, each row `stride` bytes after the one before (0 means rows packed tightly). The bytes
// that come out are a whole PNG file, ready for WriteFileAtomically.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/files/result.h"

namespace platform {

/// A whole PNG file of the image: `width` × `height` pixels of `channels` (3 or 4) bytes,
/// rows `stride` bytes apart (0: width × channels).
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodePng(int width, int height, int channels,
                                                          std::span<const std::uint8_t> pixels,
                                                          int stride = 0);

/// Pixels read back from a PNG file; rows packed tightly, from the top down.
struct DecodedPng {
  int width = 0;
  int height = 0;
  /// Bytes a pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
  int channels = 0;
  std::vector<std::uint8_t> pixels;
};

/// The most pixels a decoded picture may have: a screen of 7680 x 4320, larger than any the game
/// draws or shows. A few bytes of a PNG file can claim far more, which decoding would allocate.
inline constexpr long long kMaxDecodedPixels = 7680LL * 4320LL;

/// The pixels of the PNG file `bytes`, with `channels` bytes a pixel (1 to 4), or those of the
/// file itself when `channels` is 0. A picture of more than `maxPixels` pixels (as its header
/// says) is refused before anything is decoded.
[[nodiscard]] Result<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes, int channels = 0,
                                           long long maxPixels = kMaxDecodedPixels);

}  // namespace platform
