/*
 * Pins down the easing curves of EasyType by their results. One table pairs each LerpType value
 * with its function and drives both the end point test and the dispatch test. Further tables fix
 * values inside and outside the 0 to 1 range, with the elastic curves held to exact bit patterns
 * and checked around the points where their formulas break down.
 */
#include "game/objects/easy_type.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zendrix {

namespace {

using Curve = float (*)(float);

struct Named {
  const char* name;
  LerpType type;
  Curve curve;
};

// A new curve needs a row here, or neither the end point test nor the dispatch test will cover it.
constexpr Named kCurves[] = {
    {"Liner", LerpType::Liner, EasyType::Liner},
    {"EaseInQuad", LerpType::EaseInQuad, EasyType::EaseInQuad},
    {"EaseOutQuad", LerpType::EaseOutQuad, EasyType::EaseOutQuad},
    {"EaseInOutQuad", LerpType::EaseInOutQuad, EasyType::EaseInOutQuad},
    {"EaseInCubic", LerpType::EaseInCubic, EasyType::EaseInCubic},
    {"EaseOutCubic", LerpType::EaseOutCubic, EasyType::EaseOutCubic},
    {"EaseInOutCubic", LerpType::EaseInOutCubic, EasyType::EaseInOutCubic},
    {"EaseInQuart", LerpType::EaseInQuart, EasyType::EaseInQuart},
    {"EaseOutQuart", LerpType::EaseOutQuart, EasyType::EaseOutQuart},
    {"EaseInOutQuart", LerpType::EaseInOutQuart, EasyType::EaseInOutQuart},
    {"EaseInQuint", LerpType::EaseInQuint, EasyType::EaseInQuint},
    {"EaseOutQuint", LerpType::EaseOutQuint, EasyType::EaseOutQuint},
    {"EaseInOutQuint", LerpType::EaseInOutQuint, EasyType::EaseInOutQuint},
    {"EaseInElastic", LerpType::EaseInElastic, EasyType::EaseInElastic},
    {"EaseOutElastic", LerpType::EaseOutElastic, EasyType::EaseOutElastic},
    {"EaseInOutElastic", LerpType::EaseInOutElastic, EasyType::EaseInOutElastic},
};

// Comparing bit patterns is stricter than comparing floats: it tells -0 from 0, which == treats as
// equal.
std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

TEST(EasyTypeTest, EveryCurveRunsFromZeroToOne) {
  for (const Named& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.curve(0.0f), 0.0f);  // EaseOutElastic may give -0, which equals 0
    EXPECT_EQ(c.curve(1.0f), 1.0f);
  }
}

TEST(EasyTypeTest, ValuesAtHalfAndPastOne) {
  struct Case {
    Curve curve;
    float t, value;
  };
  // The rows past one show the effect of the power. At 1.05 the quadratic out curve gives 1 - 0.05
  // * 0.05 = 0.9975 and turns back, while the cubic one gives 1 + 0.05 * 0.05 * 0.05 = 1.000125
  // and goes on rising.
  const Case cases[] = {
      {EasyType::Liner, 0.5f, 0.5f},
      {EasyType::EaseInQuad, 0.5f, 0.25f},
      {EasyType::EaseOutQuad, 0.5f, 0.75f},
      {EasyType::EaseInOutQuad, 0.5f, 0.5f},
      {EasyType::EaseInCubic, 0.5f, 0.125f},
      {EasyType::EaseOutCubic, 0.5f, 0.875f},
      {EasyType::EaseInOutCubic, 0.5f, 0.5f},
      {EasyType::EaseInQuart, 0.5f, 0.0625f},
      {EasyType::EaseOutQuart, 0.5f, 0.9375f},
      {EasyType::EaseInOutQuart, 0.5f, 0.5f},
      {EasyType::EaseInQuint, 0.5f, 0.03125f},
      {EasyType::EaseOutQuint, 0.5f, 0.96875f},
      {EasyType::EaseInOutQuint, 0.5f, 0.5f},
      // Both branches of an in-out curve meet at 0.5: just below it, the first branch is there too.
      {EasyType::EaseInOutQuad, std::nextafter(0.5f, 0.0f), 0.5f},
      {EasyType::EaseInOutCubic, std::nextafter(0.5f, 0.0f), 0.5f},
      {EasyType::EaseInOutQuart, std::nextafter(0.5f, 0.0f), 0.5f},
      {EasyType::EaseInOutQuint, std::nextafter(0.5f, 0.0f), 0.5f},
      // Nothing clamps t.
      {EasyType::Liner, 1.05f, 1.05f},
      {EasyType::EaseInQuad, 1.05f, 1.1025f},
      {EasyType::EaseOutQuad, 1.05f, 0.9975f},
      {EasyType::EaseInOutQuad, 1.05f, 0.995f},
      {EasyType::EaseOutCubic, 1.05f, 1.000125f},
      {EasyType::EaseOutElastic, 1.05f, 0.797147393f},
      {EasyType::EaseInQuad, -0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t << ", expected " << c.value);
    // The tolerance absorbs float rounding only; a gap between the two branches at 0.5 would have
    // to be smaller than 2e-6 to pass.
    EXPECT_NEAR(c.curve(c.t), c.value, 2e-6f);
  }
}

// The elastic curves mix single and double precision in a fixed way; these are their exact
// results, worked out apart from this code.
TEST(EasyTypeTest, ElasticCurvesAreExact) {
  struct Case {
    Curve curve;
    float t;
    std::uint32_t bits;
  };
  // The pattern 0x3f800000 is 1.0, so the in curve at 0.5 is already slightly above one, about
  // 1.00265. The out curve at 0.5 is about -0.00265, and the in-out curve at 0.25 is exactly half
  // of that: same fraction bits, exponent one lower.
  const Case cases[] = {
      {EasyType::EaseInElastic, 0.1f, 0x3f48d845},
      {EasyType::EaseInElastic, 0.3f, 0x3f69968b},
      {EasyType::EaseInElastic, 0.5f, 0x3f8056ee},
      {EasyType::EaseInElastic, 0.7f, 0x3f82240c},
      {EasyType::EaseInElastic, 1.05f, 0x3f80381b},
      {EasyType::EaseOutElastic, 0.1f, 0xbb0de65e},
      {EasyType::EaseOutElastic, 0.5f, 0xbb2ddbdf},
      {EasyType::EaseOutElastic, 0.9f, 0x3e5c9edd},
      {EasyType::EaseOutElastic, 1.05f, 0x3f4c11da},
      {EasyType::EaseInOutElastic, 0.1f, 0x3b9593b1},
      {EasyType::EaseInOutElastic, 0.25f, 0xbaaddbdf},
      {EasyType::EaseInOutElastic, 0.7f, 0x3f8216cb},
      {EasyType::EaseInOutElastic, 0.9f, 0x3f7ed4d9},
      {EasyType::EaseInOutElastic, 1.05f, 0x3f8029a9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t);
    // Changing the precision or order of a calculation can alter the last bit and fail here. The
    // float is printed as well because the bit patterns are hard to read.
    EXPECT_EQ(Bits(c.curve(c.t)), c.bits) << c.curve(c.t);
  }
}

TEST(EasyTypeTest, ElasticCurvesStayFiniteAtTheirSingularPoints) {
  // The smallest positive float, about 1.4e-45. Dividing 1 by it overflows to infinity, so a guard
  // that tests only for zero is not enough.
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    const char* name;
    Curve curve;
    float t, value, tolerance;
  };
  // Zero tolerance marks the points where the result must be exact. The neighbours get 1e-4, which
  // catches a jump between the value at such a point and the curve beside it.
  const Case cases[] = {
      {"in, at 0", EasyType::EaseInElastic, 0.0f, 0.0f, 0.0f},
      {"in, at -0", EasyType::EaseInElastic, -0.0f, 0.0f, 0.0f},
      {"in, at the smallest float", EasyType::EaseInElastic, kTiny, 0.0f, 0.0f},
      {"in, just above 0", EasyType::EaseInElastic, 1e-6f, 0.0f, 1e-4f},
      {"out, at 1", EasyType::EaseOutElastic, 1.0f, 1.0f, 0.0f},
      {"out, just below 1", EasyType::EaseOutElastic, std::nextafter(1.0f, 0.0f), 1.0f, 1e-4f},
      {"out, just above 1", EasyType::EaseOutElastic, std::nextafter(1.0f, 2.0f), 1.0f, 1e-4f},
      {"in-out, at 0.5", EasyType::EaseInOutElastic, 0.5f, 0.5f, 0.0f},
      {"in-out, just below 0.5", EasyType::EaseInOutElastic, std::nextafter(0.5f, 0.0f), 0.5f,
       1e-4f},
      {"in-out, just above 0.5", EasyType::EaseInOutElastic, std::nextafter(0.5f, 1.0f), 0.5f,
       1e-4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float v = c.curve(c.t);
    // Checked first so that an infinity or NaN is reported as such; it also ends the test,
    // skipping the remaining rows.
    ASSERT_TRUE(std::isfinite(v)) << v;
    EXPECT_NEAR(v, c.value, c.tolerance);
  }
}

TEST(EasyTypeTest, OutElasticMirrorsInElastic) {
  // Each t is computed from an integer, so rounding errors do not add up. Both ends are left out,
  // since the test above covers them.
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.0f;
    // Turning one curve by half a turn about (0.5, 0.5) gives the other: at 0.5, 1 - 1.00265 is
    // -0.00265. The tolerance is needed because both subtractions round.
    EXPECT_NEAR(EasyType::EaseOutElastic(t), 1.0f - EasyType::EaseInElastic(1.0f - t), 1e-5f)
        << "t = " << t;
  }
}

TEST(EasyTypeTest, MatchedLerpTypePicksTheCurveOfItsValue) {
  // The samples lie below 0, on both sides of 0.5 and above 1, so a dispatcher that clamps t would
  // be caught.
  const float ts[] = {-0.25f, 0.0f, 0.1f, 0.3f, 0.49f, 0.5f, 0.75f, 1.0f, 1.05f, 2.0f};
  for (const Named& c : kCurves) {
    SCOPED_TRACE(c.name);
    for (float t : ts) {
      EXPECT_EQ(Bits(EasyType::MatchedLerpType(c.type, t)), Bits(c.curve(t))) << "t = " << t;
    }
  }
  // None of these values selects a curve. The dispatcher must then return t itself, bit for bit,
  // so that 2.0 stays 2.0 and -0.25 stays negative.
  for (std::int32_t v : {-1, 16, 1000, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max()}) {
    for (float t : ts) {
      EXPECT_EQ(Bits(EasyType::MatchedLerpType(static_cast<LerpType>(v), t)), Bits(t))
          << "value " << v << ", t = " << t;
    }
  }
}

}  // namespace

}  // namespace Zendrix
