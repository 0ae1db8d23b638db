// Floats as text in every build: the texts the desktop's standard library gives, and exact
// round trips. Under node these run against the browser build's fallback.
#include "platform/text/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

// The string is cut at the returned end because the writer is not relied on to add a terminator.
std::string Text(float v) {
  char buf[platform::kFloatTextBytes];
  auto [end, ec] = platform::FloatToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

float FromBits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

TEST(FloatText, WritesWhatTheStandardLibraryWrites) {
  // Texts taken from std::to_chars of g++ 12: fixed against scientific, ties, exact integers,
  // the ends of the range.
  struct Case {
    float value;
    // The shorter notation wins and a tie goes to fixed. 0.001 and 1e-03 both take five
    // characters, so 0.001 is written, while 0.0001 takes six against five for 1e-04. In the same
    // way 10000 stays fixed and 100000 becomes 1e+05.
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {123.456f, "123.456"},
      {0.0001f, "1e-04"},
      {0.001f, "0.001"},
      {1e-5f, "1e-05"},
      {10000.0f, "10000"},
      {100000.0f, "1e+05"},
      {1234567.0f, "1234567"},
      {1e10f, "1e+10"},
      {1.5e13f, "1.5e+13"},
      {1e15f, "1e+15"},
      {16777216.0f, "16777216"},
      {123456792.0f, "123456792"},
      {9999998976.0f, "9999998976"},
      {2.8125f, "2.8125"},
      {-2.8125f, "-2.8125"},
      {1.0f / 60.0f, "0.016666668"},
      {1.0f / 3.0f, "0.33333334"},
      {3.4028235e38f, "3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"},
      {FromBits(1), "1e-45"},
      {FromBits(0x007fffff), "1.1754942e-38"},
      {INFINITY, "inf"},
      {-INFINITY, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(FloatText, EveryTextReadsBackAsTheSameFloat) {
  std::mt19937 random(20261224);
  int checked = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = FromBits(static_cast<std::uint32_t>(random()));
    // Infinities and NaNs are left out. They are the patterns with all exponent bits set, one in
    // 256, so about 99,600 values remain.
    if (!std::isfinite(v)) continue;
    std::string text = Text(v);
    float back = 0.0f;
    auto [end, ec] = platform::FloatFromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc()) << text;
    // The reader must use the whole text, so a value that came out right from only part of it
    // would still fail.
    ASSERT_EQ(end, text.data() + text.size()) << text;
    // Bits are compared so that a lost minus sign on zero counts as a failure.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    ++checked;
  }
  // Guards against a loop that passes because it skipped nearly everything.
  EXPECT_GT(checked, 90000);
}

TEST(FloatText, ReadsLikeTheStandardLibrary) {
  // {text, errc, characters used, value when read}
  struct Case {
    const char* text;
    std::errc error;
    // The count stops where the number stops making sense: "1e" uses 1 because the exponent has no
    // digits, and "0x10" reads the 0 and stops at the x. A number out of range is still used up
    // whole, while an invalid text uses nothing.
    int used;
    // For the failing cases this is the 99 that the variable starts with, so it checks that an
    // error leaves the output untouched.
    float value;
  } cases[] = {
      {"1.5", std::errc(), 3, 1.5f},
      {"-0.25e1", std::errc(), 7, -2.5f},
      {"1.", std::errc(), 2, 1.0f},
      {".5", std::errc(), 2, 0.5f},
      {"1.e5", std::errc(), 4, 1e5f},
      {"1e", std::errc(), 1, 1.0f},
      {"1e+", std::errc(), 1, 1.0f},
      {"0x10", std::errc(), 1, 0.0f},
      {"2.5x", std::errc(), 3, 2.5f},
      {"1e-45", std::errc(), 5, FromBits(1)},
      {"3.4028235e38", std::errc(), 12, 3.4028235e38f},
      {"0e999999999999", std::errc(), 14, 0.0f},
      {"inf", std::errc(), 3, INFINITY},
      {"-Infinity", std::errc(), 9, -INFINITY},
      {"1e50", std::errc::result_out_of_range, 4, 99.0f},
      {"-1e-50", std::errc::result_out_of_range, 6, 99.0f},
      {"7e-46", std::errc::result_out_of_range, 5, 99.0f},
      {"3.4028236e38", std::errc::result_out_of_range, 12, 99.0f},
      {"+1", std::errc::invalid_argument, 0, 99.0f},
      {" 1", std::errc::invalid_argument, 0, 99.0f},
      {".", std::errc::invalid_argument, 0, 99.0f},
      {"-", std::errc::invalid_argument, 0, 99.0f},
      {"", std::errc::invalid_argument, 0, 99.0f},
  };
  // The cases near the limits turn on rounding. 7e-46 lies just under half of the smallest float,
  // about 1.4e-45, so it would round to zero and is out of range, whereas 1e-45 rounds up to that
  // float. 3.4028236e38 lies just past the halfway point above the largest float, so it overflows.
  for (const Case& c : cases) {
    float v = 99.0f;
    std::string_view s = c.text;
    auto [end, ec] = platform::FloatFromChars(s.data(), s.data() + s.size(), v);
    EXPECT_EQ(ec, c.error) << c.text;
    EXPECT_EQ(end - s.data(), c.used) << c.text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(c.value)) << c.text;
  }
  float v = 0.0f;
  // NaN stands apart from the table because its bits are not pinned. The bracketed part must be
  // used up along with the name.
  std::string_view nan = "nan(x1)";
  auto [end, ec] = platform::FloatFromChars(nan.data(), nan.data() + nan.size(), v);
  EXPECT_EQ(ec, std::errc());
  EXPECT_EQ(end, nan.data() + nan.size());
  EXPECT_TRUE(std::isnan(v));
}

TEST(FloatText, DoublesInFixedNotationAndBack) {
  // {value, fixed text from std::to_chars of g++ 12}
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {600.0, "600"},
      {1e15, "1000000000000000"},
      {0.1, "0.1"},
      {1e-7, "0.0000001"},
      {2.5e-3, "0.0025"},
      {123456.789, "123456.789"},
      {1e22, "10000000000000000000000"},
      {-36.5, "-36.5"},
  };
  // Fixed notation never switches to an exponent, so 1e22 comes out as 23 digits. Reading the text
  // back must give the same double.
  for (const Case& c : cases) {
    char buf[64];
    auto [end, ec] = platform::DoubleToCharsFixed(buf, buf + sizeof buf, c.value);
    EXPECT_EQ(ec, std::errc()) << c.text;
    EXPECT_EQ(std::string(buf, end), c.text);
    double back = 0.0;
    auto r = platform::DoubleFromChars(buf, end, back);
    EXPECT_EQ(r.ptr, end) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
  }
  // 1e15 needs 16 characters and only 8 are there, so the writer must report that it doesn't fit.
  char small[8];
  EXPECT_EQ(platform::DoubleToCharsFixed(small, small + sizeof small, 1e15).ec,
            std::errc::value_too_large);
  // Too large and too close to zero give the same error, and the 7.0 set beforehand must survive
  // both.
  for (const char* huge : {"1e999", "-1e999", "1e-999"}) {
    double v = 7.0;
    std::string_view s = huge;
    EXPECT_EQ(platform::DoubleFromChars(s.data(), s.data() + s.size(), v).ec,
              std::errc::result_out_of_range)
        << huge;
    EXPECT_EQ(v, 7.0) << huge;
  }
}

}  // namespace
