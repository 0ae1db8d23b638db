/*
 * Checks the colour difference code from the bottom up: the CIEDE2000 formula on Lab values, the
 * conversion from RGB to Lab, the simulation of colour vision deficiencies, and ColorDifference,
 * which is given RGB colours and optionally a kind of vision. The first tests compare with
 * reference numbers. The last one mostly checks relations, such as which pairs of colours move
 * closer together under which vision.
 */
#include "platform/math/color_difference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1 with full alpha: 0x808080 gives 128 / 255, about
// 0.502, in each colour channel.
platform::Rgba Hex(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, 1.0f};
}

}  // namespace

using namespace platform;

// The 34 pairs published with the CIEDE2000 formula's notes on implementing it (Sharma, Wu and
// Dalal, 2005): they take every branch of the hue arithmetic.
TEST(ColorDifference, MatchesEveryPublishedCiede2000Pair) {
  // Rows that look alike are not duplicates. From {50, 2.49, -0.001}, moving the second b from
  // 0.0010 to 0.0011 lifts the difference from 7.1792 to 7.2195, because the two hues lie about
  // 180 degrees apart and their mean flips to the other side of the circle.
  struct Case {
    Lab first, second;
    double difference;
  } cases[] = {
      {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
      {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
      {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
      {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
      {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
      {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
      {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
      {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
      {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
      {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
      {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  int pair = 0;
  for (const Case& c : cases) {
    // Counted from 1, so that a failure names the row of the table.
    ++pair;
    // The table has four decimals, so 5e-5 is half a unit of the last one: the result must round
    // to the listed value.
    EXPECT_NEAR(Ciede2000(c.first, c.second), c.difference, 5e-5) << "pair " << pair;
    // The difference is symmetric, though the hue arithmetic takes signed differences and so may
    // go through another branch when swapped.
    EXPECT_NEAR(Ciede2000(c.second, c.first), c.difference, 5e-5) << "pair " << pair << " swapped";
  }
  EXPECT_EQ(Ciede2000({40, 10, -20}, {40, 10, -20}), 0.0);
}

TEST(ColorDifference, ToLabMatchesTheReferenceValues) {
  struct Case {
    const char* name;
    unsigned rgb;
    Lab lab;
  } cases[] = {
      {"white", 0xffffff, {100.0, 0.0, 0.0}},   {"black", 0x000000, {0.0, 0.0, 0.0}},
      {"red", 0xff0000, {53.24, 80.09, 67.20}}, {"green", 0x00ff00, {87.73, -86.18, 83.18}},
      {"blue", 0x0000ff, {32.30, 79.19, -107.86}}, {"mid grey", 0x808080, {53.59, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    Lab lab = ToLab(Hex(c.rgb));
    // The references have two decimals; 0.02 leaves room for their rounding. For white, black and
    // grey this also holds a and b near 0.
    EXPECT_NEAR(lab.l, c.lab.l, 0.02) << c.name;
    EXPECT_NEAR(lab.a, c.lab.a, 0.02) << c.name;
    EXPECT_NEAR(lab.b, c.lab.b, 0.02) << c.name;
  }
}

TEST(ColorDifference, PureRedLosesItsRedForProtanopia) {
  // At full severity pure red becomes the protanopia matrix's first column, clipped at 0.
  Rgba red = SimulateColorVision({1, 0, 0, 1}, ColorVision::kProtanopia);
  // Undoes the sRGB curve. The matrix works on linear light while the simulated colour comes back
  // encoded, so its channels must be decoded before they can be compared with matrix entries.
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  EXPECT_NEAR(linear(red.r), 0.152286, 1e-4);
  EXPECT_NEAR(linear(red.g), 0.114503, 1e-4);
  // The column's blue entry is below zero, so clipping gives exactly 0 and no tolerance is needed.
  EXPECT_EQ(red.b, 0.0f);
}

TEST(ColorDifference, SimulatedVisionLosesTheRightAxis) {
  const Rgba red{0.85f, 0.2f, 0.2f}, green{0.45f, 0.55f, 0.1f};
  const Rgba blue{0.1f, 0.45f, 0.9f}, teal{0.1f, 0.6f, 0.6f};
  // The pair must be far apart in normal vision first, or the small differences below would prove
  // nothing. Tritanopia spares the red-green axis, so there the pair has to stay far apart.
  EXPECT_GT(ColorDifference(red, green), 30.0);
  EXPECT_LT(ColorDifference(red, green, ColorVision::kDeuteranopia), 12.0);
  EXPECT_LT(ColorDifference(red, green, ColorVision::kProtanopia), 0.6 * ColorDifference(red, green));
  EXPECT_GT(ColorDifference(red, green, ColorVision::kTritanopia), 30.0);
  // Blue and teal differ largely along the blue-yellow axis, the one tritanopia weakens.
  EXPECT_GT(ColorDifference(blue, teal), ColorDifference(blue, teal, ColorVision::kTritanopia));
  // Greys are seen alike by everyone; white stays white.
  const Rgba white{1, 1, 1}, grey{0.5f, 0.5f, 0.5f};
  // Equal channels pass through a simulation matrix nearly unchanged when each of its rows sums to
  // about 1; a mistyped entry would tint white or shift the distance from grey to white.
  for (ColorVision v : kColorVisions) {
    const Rgba w = SimulateColorVision(white, v);
    EXPECT_NEAR(w.r, 1.0f, 0.01f);
    EXPECT_NEAR(w.b, 1.0f, 0.01f);
    EXPECT_NEAR(ColorDifference(grey, white, v), ColorDifference(grey, white), 1.0);
  }
  // Equal colours stay equal under each simulated vision, so the least difference is 0 whichever
  // vision it comes from.
  EXPECT_DOUBLE_EQ(LeastColorDifference(red, red), 0.0);
  EXPECT_NEAR(ToLab(white).l, 100.0, 1e-3);
}
