// Floats (and doubles) as text, exactly: the shortest text that reads back as the same float, and
// reading such text back. The level files, the replays and the event log write and read floats only
// through here, so that every build of the game gives the same text for the same number.
//
// Both calls behave as std::to_chars / std::from_chars for float in their plain forms (the
// shortest round-trip text, fixed or scientific, whichever is shorter; reading without leading
// whitespace or '+'). Where the standard library lacks them (the browser build's), a fallback
// that gives the same text stands in.
#pragma once

#include <charconv>

namespace platform {

/// Room that any float's text needs, sign and exponent included.
inline constexpr int kFloatTextBytes = 16;

/// Writes the shortest text that reads back as `value` into [first, last).
std::to_chars_result FloatToChars(char* first, char* last, float value);

/// Reads a float from the start of [first, last); on result_out_of_range `value` is unchanged.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

/// Writes the shortest fixed-notation text (no exponent) that reads back as `value`; a fixed
/// double may need up to 330 characters.
std::to_chars_result DoubleToCharsFixed(char* first, char* last, double value);

/// Reads a double as FloatFromChars reads a float.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

}  // namespace platform
