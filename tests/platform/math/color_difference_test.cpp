#include "platform/math/color_difference.h"

#include <gtest/gtest.h>

using namespace platform;

// Pairs from the published CIEDE2000 test data (Sharma, Wu and Dalal), among them the ones
// whose mean hue wraps round 0 degrees.
TEST(ColorDifference, MatchesThePublishedCiede2000Pairs) {
  struct Case {
    Lab p, q;
    double expected;
  } cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ciede2000(c.p, c.q), c.expected, 1e-4) << c.p.l << " " << c.p.a << " " << c.p.b
                                                       << " / " << c.q.a << " " << c.q.b;
    EXPECT_NEAR(Ciede2000(c.q, c.p), c.expected, 1e-4) << "reversed";
  }
}

TEST(ColorDifference, SimulatedVisionLosesTheRightAxis) {
  const Rgba red{0.85f, 0.2f, 0.2f}, green{0.45f, 0.55f, 0.1f};
  const Rgba blue{0.1f, 0.45f, 0.9f}, teal{0.1f, 0.6f, 0.6f};
  EXPECT_GT(ColorDifference(red, green), 30.0);
  EXPECT_LT(ColorDifference(red, green, ColorVision::kDeuteranopia), 12.0);
  EXPECT_LT(ColorDifference(red, green, ColorVision::kProtanopia), 0.6 * ColorDifference(red, green));
  EXPECT_GT(ColorDifference(red, green, ColorVision::kTritanopia), 30.0);
  EXPECT_GT(ColorDifference(blue, teal), ColorDifference(blue, teal, ColorVision::kTritanopia));
  // Greys are seen alike by everyone; white stays white.
  const Rgba white{1, 1, 1}, grey{0.5f, 0.5f, 0.5f};
  for (ColorVision v : kColorVisions) {
    const Rgba w = SimulateColorVision(white, v);
    EXPECT_NEAR(w.r, 1.0f, 0.01f);
    EXPECT_NEAR(w.b, 1.0f, 0.01f);
    EXPECT_NEAR(ColorDifference(grey, white, v), ColorDifference(grey, white), 1.0);
  }
  EXPECT_DOUBLE_EQ(LeastColorDifference(red, red), 0.0);
  EXPECT_NEAR(ToLab(white).l, 100.0, 1e-3);
}
