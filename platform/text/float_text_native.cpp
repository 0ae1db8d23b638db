// The desktop's standard library has both conversions.
#include "platform/text/float_text.h"

namespace platform {

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  // Writes the fewest digits that read back as the same float: 0.1f gives "0.1". No terminating
  // zero is added, so callers must use the returned end.
  return std::to_chars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result DoubleToCharsFixed(char* first, char* last, double value) {
  // Fixed form never uses an exponent, so large values need long buffers: 1e22 takes 23
  // characters.
  return std::to_chars(first, last, value, std::chars_format::fixed);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

}  // namespace platform
