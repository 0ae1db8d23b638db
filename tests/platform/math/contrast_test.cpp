// The contrast ratio against its known values, and colours blended as the screen blends them.
#include <gtest/gtest.h>

#include "platform/math/contrast.h"

using namespace platform;

namespace {

Rgba Hex(unsigned v) {
  return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, 1.0f};
}

}  // namespace

TEST(Contrast, ContrastRatioMatchesTheKnownPairs) {
  struct Case {
    const char* name;
    unsigned a, b;
    double ratio;
  } cases[] = {
      {"black on white", 0x000000, 0xffffff, 21.0},
      {"white on white", 0xffffff, 0xffffff, 1.0},
      {"#767676 on white, the lightest grey that reads", 0x767676, 0xffffff, 4.54},
      {"#777777 on white, just short", 0x777777, 0xffffff, 4.48},
      {"#959595 on white, large text only", 0x959595, 0xffffff, 3.00},
      {"pure red on white", 0xff0000, 0xffffff, 4.00},
      {"pure blue on black", 0x0000ff, 0x000000, 2.44},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(Hex(c.a), Hex(c.b)), c.ratio, 0.01) << c.name;
    EXPECT_DOUBLE_EQ(ContrastRatio(Hex(c.a), Hex(c.b)), ContrastRatio(Hex(c.b), Hex(c.a)))
        << c.name << ": the order must not matter";
  }
  EXPECT_NEAR(RelativeLuminance(Hex(0x808080)), 0.2159, 1e-4);
  // Half-transparent white over black is the grey in between, as the screen blends it.
  Rgba seen = Composite({1, 1, 1, 0.5f}, {0, 0, 0, 1});
  EXPECT_FLOAT_EQ(seen.r, 0.5f);
  EXPECT_FLOAT_EQ(seen.a, 1.0f);
}
