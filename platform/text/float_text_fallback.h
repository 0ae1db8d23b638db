// The float conversions built on the C library's correctly rounded printf and strtof, for
// standard libraries without the float forms of to_chars / from_chars. Built everywhere, so the
// desktop tests can hold them against the standard library's.
#pragma once

#include <charconv>

namespace platform::detail {

/// std::to_chars(first, last, value) for a float: the fewest significant digits that read back
/// as `value`, the closest such digits to it, as fixed or scientific text, whichever is shorter
/// (fixed on a tie); a fixed integer too long for those digits shows the value's exact digits.
std::to_chars_result FallbackFloatToChars(char* first, char* last, float value);

/// std::from_chars(first, last, value) for a float in the general format.
std::from_chars_result FallbackFloatFromChars(const char* first, const char* last, float& value);

/// std::to_chars(first, last, value, std::chars_format::fixed) for a double.
std::to_chars_result FallbackDoubleToCharsFixed(char* first, char* last, double value);

/// std::from_chars(first, last, value) for a double in the general format.
std::from_chars_result FallbackDoubleFromChars(const char* first, const char* last, double& value);

}  // namespace platform::detail
