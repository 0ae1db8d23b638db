/*
 * Decodes a whole in-memory Ogg Vorbis stream with one stb_vorbis call, then copies the C buffer
 * into a vector and frees it.
 */
#include "platform/audio/ogg_decoder.h"

#include <climits>
#include <cstdlib>
#include <string>

// The decoder comes with the system's stb package; this is its only translation unit.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace platform::detail {

Result<DecodedPcm> DecodeOggVorbis(std::span<const std::uint8_t> bytes) {
  // The decoder takes its length as an int, which a larger size would not fit.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return Failure{"the Ogg Vorbis file is too large (over 2 GB)"};
  }
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                        &rate, &output);
  if (frames < 0 || !output) {
    std::free(output);
    return Failure{"not a readable Ogg Vorbis stream (damaged, or another format)"};
  }
  DecodedPcm pcm;
  pcm.sampleRate = rate;
  pcm.channels = channels;
  // Frames count per channel, so 1000 stereo frames copy 2000 samples.
  pcm.samples.assign(output, output + static_cast<std::size_t>(frames) * channels);
  std::free(output);
  return pcm;
}

}  // namespace platform::detail
