// The desktop's standard library has both conversions.
#include "platform/text/float_text.h"

namespace platform {

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

}  // namespace platform
