/*
 * Hands an image's size, channel count and tightly packed pixels to the PNG encoder.
 */
#include "platform/image/image.h"

#include "platform/image/png_encoder.h"

namespace platform {

Result<std::vector<std::uint8_t>> EncodeImagePng(const Image& image) {
  return EncodePng(image.width, image.height, image.channels, image.pixels);
}

}  // namespace platform
