// The fallback against the desktop's standard library, float for float (desktop build only:
// the browser's library has no float to_chars / from_chars to compare with).
#include "platform/text/float_text_fallback.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

TEST(FloatTextFallback, WritesAndReadsAsTheStandardLibraryDoes) {
  // The fixed seed makes a failure come back on the next run.
  std::mt19937 random(7);
  // Writes the value both ways and compares the texts, then reads the library's text both ways. It
  // returns an assertion result so that ASSERT_TRUE can print the text that differed.
  auto check = [](float v) {
    char mine[32], theirs[32];
    auto a = platform::detail::FallbackFloatToChars(mine, mine + sizeof mine, v);
    auto b = std::to_chars(theirs, theirs + sizeof theirs, v);
    std::string got(mine, a.ptr), want(theirs, b.ptr);
    if (got != want) return ::testing::AssertionFailure() << "wrote " << got << ", not " << want;
    // Both start from the same number, so a reader that leaves its output untouched on failure
    // agrees with the other only if that one does so too.
    float x = 99.0f, y = 99.0f;
    auto r = platform::detail::FallbackFloatFromChars(want.data(), want.data() + want.size(), x);
    auto s = std::from_chars(want.data(), want.data() + want.size(), y);
    // Comparing bits tells -0 from 0, which == would not. NaN is let off because its bits may
    // differ between readers and it is still a NaN.
    if (r.ec != s.ec || r.ptr != s.ptr ||
        (std::bit_cast<std::uint32_t>(x) != std::bit_cast<std::uint32_t>(y) && !std::isnan(y))) {
      return ::testing::AssertionFailure() << "read " << want << " otherwise";
    }
    return ::testing::AssertionSuccess();
  };
  // Random bit patterns, then every power of two and its neighbours, then small decimals such
  // as levels hold.
  for (int i = 0; i < 200000; ++i) {
    // Raw bit patterns spread evenly over the exponents, so very small and very large values,
    // infinities and NaNs turn up as well.
    ASSERT_TRUE(check(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));
  }
  // From the smallest positive float, 2^-149, to the largest power of two, 2^127. The gap between
  // floats changes at most powers of two, which makes the choice of shortest digits delicate
  // there. The neighbour below 2^-149 is zero.
  for (int e = -149; e <= 127; ++e) {
    float p = std::ldexp(1.0f, e);
    ASSERT_TRUE(check(p));
    ASSERT_TRUE(check(std::nextafter(p, 0.0f)));
    ASSERT_TRUE(check(std::nextafter(p, INFINITY)));
  }
  // Covers -100 to 100 in steps of 0.007.
  for (int i = -100000; i <= 100000; i += 7) ASSERT_TRUE(check(static_cast<float>(i) / 1000.0f));
}

TEST(FloatTextFallback, ReadsMalformedAndOutOfRangeTextsAsTheStandardLibraryDoes) {
  std::mt19937 random(11);
  // The letters are those of inf, infinity and nan, along with signs, exponents and brackets, so
  // random texts often come close to being valid.
  const std::string alphabet = "0123456789.eE+-infatyINF()x ";
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    // Lengths run from 0 to 11, so the empty text is tried too.
    for (int n = static_cast<int>(random() % 12); n > 0; --n)
      text += alphabet[random() % alphabet.size()];
    float x = 99.0f, y = 99.0f;
    auto r = platform::detail::FallbackFloatFromChars(text.data(), text.data() + text.size(), x);
    auto s = std::from_chars(text.data(), text.data() + text.size(), y);
    ASSERT_EQ(r.ec, s.ec) << text;
    ASSERT_EQ(r.ptr, s.ptr) << text;
    if (!std::isnan(y)) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y)) << text;
    }
  }
}

TEST(FloatTextFallback, DoublesAsTheStandardLibraryDoes) {
  std::mt19937_64 random(13);
  auto check = [](double v) {
    // Fixed notation gets long: 1e300 takes 301 characters, and 5e-324 takes 326, with 324 digits
    // after the point.
    char mine[400], theirs[400];
    auto a = platform::detail::FallbackDoubleToCharsFixed(mine, mine + sizeof mine, v);
    auto b = std::to_chars(theirs, theirs + sizeof theirs, v, std::chars_format::fixed);
    std::string got(mine, a.ptr), want(theirs, b.ptr);
    if (got != want) return ::testing::AssertionFailure() << "wrote " << got << ", not " << want;
    double x = 9.0, y = 9.0;
    auto r = platform::detail::FallbackDoubleFromChars(want.data(), want.data() + want.size(), x);
    auto s = std::from_chars(want.data(), want.data() + want.size(), y);
    if (r.ec != s.ec || r.ptr != s.ptr || (x != y && !std::isnan(y))) {
      return ::testing::AssertionFailure() << "read " << want << " otherwise";
    }
    return ::testing::AssertionSuccess();
  };
  for (int i = 0; i < 20000; ++i) {
    double v = std::bit_cast<double>(random());
    // Evenly spread exponents mostly fall outside this range. Roughly one pattern in eight passes,
    // which leaves about 2,600 of the 20,000 to check.
    if (std::isfinite(v) && std::fabs(v) < 1e40 && std::fabs(v) > 1e-40) {
      ASSERT_TRUE(check(v));
    }
  }
  for (int i = -3000; i <= 3000; ++i) ASSERT_TRUE(check(i * 0.37));
  // The ends of the range are added by hand, since the filter above keeps random values away from
  // them.
  for (double v : {0.0, 1.0, 1e15, 1e22, 2.5e-3, 0.1, 600.0, 1e300, 5e-324}) ASSERT_TRUE(check(v));
}

}  // namespace
