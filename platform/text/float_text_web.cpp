// The browser build's standard library has no float to_chars / from_chars.
#include "platform/text/float_text.h"
#include "platform/text/float_text_fallback.h"

namespace platform {

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  // The shorter form wins here too: 100000 takes six characters in fixed form and five as "1e+05",
  // so the latter is written.
  return detail::FallbackFloatToChars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return detail::FallbackFloatFromChars(first, last, value);
}

std::to_chars_result DoubleToCharsFixed(char* first, char* last, double value) {
  // No format argument is passed: the fallback's name fixes the form, matching the explicit
  // chars_format::fixed of the desktop build.
  return detail::FallbackDoubleToCharsFixed(first, last, value);
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return detail::FallbackDoubleFromChars(first, last, value);
}

}  // namespace platform
