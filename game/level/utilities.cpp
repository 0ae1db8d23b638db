/*
 * Writes colour channels as hex text and reads such text back, keeping no state between calls. On
 * the way out, float channels are clamped and rounded to bytes, and each byte becomes two digits.
 * On the way in, the text is taken pair by pair, and the first bad pair ends the reading with a
 * Failure, so a partly read colour is never returned.
 */
#include "game/level/utilities.h"

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

namespace Zendrix {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kExpected = "expected six hex digits RRGGBB";

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Gives -1 for a character that is no hex digit; ReadPair tests the sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A two-character piece as a number 0..255: one or two hex digits, blanks around them allowed.
std::optional<int> ReadPair(char first, char second) {
  int hi = HexValue(first), lo = HexValue(second);
  if (hi >= 0 && lo >= 0) return hi * 16 + lo;
  // A lone digit counts as units on whichever side the blank stands: "7 " and " 7" both give 7,
  // not 112. Two blanks fail.
  if (hi >= 0 && IsBlank(second)) return hi;
  if (lo >= 0 && IsBlank(first)) return lo;
  return std::nullopt;
}

// The text as a JSON string, cut short, so that a message shows it safely on one line.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 24;
  bool cut = text.size() > kShown;
  std::string shown(text.substr(0, kShown));
  // The cut goes by bytes and may split a UTF-8 character; with the replace handler, dump
  // substitutes the broken bytes instead of throwing.
  std::string quoted =
      nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return cut ? quoted + "..." : quoted;
}

std::uint8_t ToChannel(float v) {
  if (!(v >= 0.0f)) v = 0.0f;  // also NaN
  if (v > 1.0f) v = 1.0f;
  // After the clamps the product lies in 0..255, so the cast cannot wrap: 0.2 gives 51, written as
  // "33".
  return static_cast<std::uint8_t>(platform::RoundToInt(v * 255.0f));
}

}  // namespace

std::string Utilities::ColorToHex(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t) {
  std::string hex(6, '0');
  const std::array<std::uint8_t, 3> channels{r, g, b};
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // High four bits first: 200 becomes C, then 8.
    hex[2 * i] = kHexDigits[channels[i] >> 4];
    hex[2 * i + 1] = kHexDigits[channels[i] & 0xF];
  }
  return hex;
}

std::string Utilities::ColorToHex(platform::Rgba color) {
  return ColorToHex(ToChannel(color.r), ToChannel(color.g), ToChannel(color.b), ToChannel(color.a));
}

platform::Result<platform::Rgba> Utilities::HexToColor(std::string_view text) {
  using R = platform::Result<platform::Rgba>;
  if (text.empty()) return platform::Failure{"empty colour; " + std::string(kExpected)};
  if (text.size() < 6) {
    return platform::Failure{Quote(text) + " is too short for a colour; " + std::string(kExpected)};
  }
  std::array<float, 3> channel{};
  for (std::size_t i = 0; i < 3; ++i) {
    std::optional<int> v = ReadPair(text[2 * i], text[2 * i + 1]);
    if (!v) {
      return platform::Failure{Quote(text) + " is not a colour: " + Quote(text.substr(2 * i, 2)) +
                               " is not a hex number; " + std::string(kExpected)};
    }
    channel[i] = static_cast<float>(*v) / 255.0f;
  }
  return R(platform::Rgba{channel[0], channel[1], channel[2], 1.0f});
}

}  // namespace Zendrix
