// Ogg Vorbis to 16-bit samples, kept in its own file so the decoder's macros stay inside it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/files/result.h"

namespace platform::detail {

/// Decoded interleaved samples and their layout.
struct DecodedPcm {
  std::vector<std::int16_t> samples;
  int sampleRate = 0;
  int channels = 0;
};

/// Decodes a whole Ogg Vorbis stream; the failure says what is wrong with it.
Result<DecodedPcm> DecodeOggVorbis(std::span<const std::uint8_t> bytes);

}  // namespace platform::detail
