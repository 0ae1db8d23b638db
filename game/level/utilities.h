// Conversions between a reflect object's colour and the six-digit hex text a level file keeps
// it in (RRGGBB, red first, no prefix, no alpha).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/result.h"
#include "platform/math/math.h"

namespace Zendrix {

/// The game's small shared helpers; a static class.
class Utilities {
 public:
  Utilities() = delete;

  /// Six upper-case hex digits of the red, green and blue channels; alpha is dropped.
  static std::string ColorToHex(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t a = 255);
  /// As above, each channel first clamped to [0, 1], times 255, rounded half to even
  /// (0.5 gives 128); a NaN channel counts as 0.
  static std::string ColorToHex(platform::Rgba color);

  /// The colour of the first six characters (three hex pairs, either case, a pair may carry a
  /// blank on either side), alpha 1; characters after the sixth are ignored. Fails on a text
  /// shorter than six characters or a pair that is not a hex number.
  static platform::Result<platform::Rgba> HexToColor(std::string_view text);
};

}  // namespace Zendrix
