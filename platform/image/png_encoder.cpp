/*
 * Converts between raw 8-bit pixel rows and whole PNG files in memory, leaving the format work to
 * stb. Both directions validate sizes in wider arithmetic before calling stb, whose parameters are
 * ints, and report a refusal as a Failure. Encoding collects stb's output in a vector through a
 * callback; decoding probes the header, then loads the pixels and copies them out of stb's buffer,
 * so the result owns its memory.
 */
#include "platform/image/png_encoder.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <limits>
#include <string>

namespace platform {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Matches stb's write callback: context is the vector that EncodePng passes in, and each block
// goes at its end, so output split over several calls would still join in order.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(int width, int height, int channels,
                                            std::span<const std::uint8_t> pixels, int stride) {
  auto fail = [&](const std::string& why) {
    return Failure{"cannot encode a " + std::to_string(width) + "x" + std::to_string(height) +
                   " PNG: " + why};
  };
  if (width <= 0 || height <= 0) return fail("the size must be at least 1x1");
  if (channels != 3 && channels != 4) return fail("pixels must have 3 or 4 channels");
  // Widened before multiplying: a width of 1,000,000,000 with 4 channels would overflow an int.
  const long long rowBytes = static_cast<long long>(width) * channels;
  if (rowBytes > std::numeric_limits<int>::max()) return fail("the image is too wide");
  if (stride == 0) stride = static_cast<int>(rowBytes);
  if (stride < rowBytes) return fail("the stride is shorter than a row");
  // The last row needs no padding after it: 2x2 RGB with a stride of 8 needs 8 * 1 + 6 = 14 bytes,
  // not 16.
  const long long needed = static_cast<long long>(stride) * (height - 1) + rowBytes;
  if (static_cast<long long>(pixels.size()) < needed) {
    return fail("the pixels hold " + std::to_string(pixels.size()) + " bytes, " +
                std::to_string(needed) + " are needed");
  }

  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(AppendBytes, &png, width, height, channels, pixels.data(), stride) ==
      0) {
    return fail("the encoder failed (out of memory?)");
  }
  return png;
}

Result<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes, int channels,
                             long long maxPixels) {
  if (channels < 0 || channels > 4) return Failure{"cannot decode a PNG into that many channels"};
  // stb also reads other formats, so the signature is what limits input to PNG; the length test
  // comes first to keep memcmp inside a short span.
  if (bytes.size() < sizeof kPngSignature ||
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
    return Failure{"cannot decode PNG: the bytes are not a PNG file"};
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return Failure{"cannot decode PNG: the file is too large"};
  }
  int width = 0, height = 0, fileChannels = 0;
  // The header alone says the size: a picture too large to use is never decoded.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &fileChannels) == 0) {
    return Failure{std::string("cannot decode PNG: ") + stbi_failure_reason()};
  }
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > maxPixels) {
    return Failure{"cannot decode PNG: it is " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels, more than a picture may have (" +
                   std::to_string(maxPixels) + " pixels)"};
  }
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                        &height, &fileChannels, channels);
  if (data == nullptr) {
    return Failure{std::string("cannot decode PNG: ") + stbi_failure_reason()};
  }
  DecodedPng image;
  image.width = width;
  image.height = height;
  // stb reports the file's own channel count even when it converts, so a requested count must win
  // here or the copy below would use the wrong size.
  image.channels = channels == 0 ? fileChannels : channels;
  image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * image.channels);
  stbi_image_free(data);
  return image;
}

}  // namespace platform
