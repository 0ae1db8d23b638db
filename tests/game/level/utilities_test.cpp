/*
 * Checks colour conversion in both directions: channels to six upper-case hex digits, and text
 * back to a colour with full alpha. Tables of cases fix the rounding, the treatment of blanks and
 * the exact error wording. The last test joins the two directions over the whole range of a
 * channel.
 */
#include "game/level/utilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zendrix {

namespace {

using platform::Rgba;
using Zendrix::Utilities;

TEST(UtilitiesTest, ColorToHex) {
  struct Case {
    const char* name;
    Rgba color;
    const char* hex;
  };
  // A channel is scaled by 255 and rounded: 0.5 gives 127.5, which becomes 128 or 80 in hex, and
  // 0.2 gives 51 or 33.
  const Case cases[] = {
      {"red, half green", {1.0f, 0.5f, 0.0f, 1.0f}, "FF8000"},
      {"an exact half goes to the even 128", {0.5f, 0.5f, 0.5f, 1.0f}, "808080"},
      {"alpha is dropped", {0.0f, 1.0f, 0.498039216f, 0.0f}, "00FF7F"},
      {"out of range is clamped", {-3.0f, 7.0f, 1.0001f, 1.0f}, "00FFFF"},
      {"NaN counts as 0", {std::nanf(""), 0.2f, 1.0f, 1.0f}, "0033FF"},
      {"digits are upper case",
       {171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1.0f},
       "ABCDEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utilities::ColorToHex(c.color), c.hex);
  }
  EXPECT_EQ(Utilities::ColorToHex(0x12, 0xAB, 0x00, 0x00), "12AB00");
}

TEST(UtilitiesTest, HexToColorReadsThreePairs) {
  struct Case {
    const char* text;
    int r, g, b;  // channels in 0..255
  };
  // Text is read in pairs. In the last row they are tab and A, 0 and newline, then B0, giving 10,
  // 0 and 176; the carriage return is the seventh character and is ignored.
  const Case cases[] = {
      {"FF8000", 255, 128, 0},   {"00ff7f", 0, 255, 127},
      {"00FF7F", 0, 255, 127},   {"00FF7F80", 0, 255, 127},  // the fourth pair is not alpha
      {"00FF7Fzz", 0, 255, 127},  // nothing after the sixth character is looked at
      {" F0F0F", 15, 15, 15},     // a blank beside one digit reads as that digit
      {"F 0FF ", 15, 15, 15},    {"\tA0\nB0\r", 10, 0, 176},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::Result<Rgba> color = Utilities::HexToColor(c.text);
    // Ends the test before Value() is read from a failed result, and prints the parser's message.
    ASSERT_TRUE(color.Ok()) << color.Error();
    EXPECT_EQ(color.Value(), (Rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}));
  }
}

TEST(UtilitiesTest, HexToColorRefusesWhatIsNotAColour) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The message quotes the whole text and then the first bad pair. Signs and the 0x prefix are
  // refused, though common number parsers accept them.
  const Case cases[] = {
      {"", "empty colour; expected six hex digits RRGGBB"},
      {"FFF", "\"FFF\" is too short for a colour; expected six hex digits RRGGBB"},
      {"#00FF7F",
       "\"#00FF7F\" is not a colour: \"#0\" is not a hex number; expected six hex "
       "digits RRGGBB"},
      {"00FG7F",
       "\"00FG7F\" is not a colour: \"FG\" is not a hex number; expected six hex digits "
       "RRGGBB"},
      {"00  7F",
       "\"00  7F\" is not a colour: \"  \" is not a hex number; expected six hex digits "
       "RRGGBB"},
      {"-1FFFF",
       "\"-1FFFF\" is not a colour: \"-1\" is not a hex number; expected six hex digits "
       "RRGGBB"},
      {"0xFFFF",
       "\"0xFFFF\" is not a colour: \"0x\" is not a hex number; expected six hex digits "
       "RRGGBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::Result<Rgba> color = Utilities::HexToColor(c.text);
    ASSERT_FALSE(color.Ok());
    EXPECT_EQ(color.Error(), c.error);
  }
}

TEST(UtilitiesTest, EveryChannelValueSurvivesTheRoundTrip) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int v = 0; v < 256; ++v) {
    auto c = static_cast<std::uint8_t>(v);
    // Red and blue run in opposite directions so that swapped channels show up: 1 gives 0100FE.
    std::string hex = Utilities::ColorToHex(c, 0, 255 - c, 0);
    platform::Result<Rgba> color = Utilities::HexToColor(hex);
    ASSERT_TRUE(color.Ok()) << hex;
    EXPECT_EQ(color.Value().a, 1.0f);
    EXPECT_EQ(Utilities::ColorToHex(color.Value()), hex);
  }
}

}  // namespace

}  // namespace Zendrix
