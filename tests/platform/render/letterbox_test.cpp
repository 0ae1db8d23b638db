/*
 * Checks the mapping between window pixels and the 720 by 1280 logical screen over one shared
 * table of window sizes. The same rows feed the rectangle test, which pins down whole-pixel
 * rounding, and the round-trip test, which takes points to the window and back. Two smaller tests
 * cover points in the bars and windows with no area.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"

using namespace platform;

namespace {

struct WindowCase {
  const char* name;
  Vec2 window;
  // Sizes and offsets round down: at 1000x1000 the scale is 1000 / 1280 = 0.78125, so the width
  // 562.5 becomes 562 and x is (1000 - 562) / 2 = 219.
  LetterboxRect expected;  // x, y, width, height (scale checked apart)
};

// Window sizes of the same shape as the screen, taller ones, and wider ones.
const WindowCase kWindows[] = {
    {"default 405x720", {405, 720}, {0, 0, 405, 720}},
    {"540x960", {540, 960}, {0, 0, 540, 960}},
    {"square 1000x1000", {1000, 1000}, {219, 0, 562, 1000}},
    {"landscape 1920x1080", {1920, 1080}, {656, 0, 607, 1080}},
    {"tall 720x2000", {720, 2000}, {0, 360, 720, 1280}},
    {"odd 401x719", {401, 719}, {0, 3, 401, 712}},
};

TEST(Letterbox, FillsTheLargestCentredScreenShapedRect) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    LetterboxRect r = Letterbox(c.window);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    EXPECT_NEAR(r.scale, std::min(c.window.x / 720.0f, c.window.y / 1280.0f), 1e-6f);
  }
}

TEST(Letterbox, WindowAndLogicalPositionsRoundTrip) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    for (float x : {0.0f, 1.0f, 123.4f, 360.0f, 719.0f, 720.0f}) {
      for (float y : {0.0f, 150.0f, 640.0f, 1275.0f, 1280.0f}) {
        Vec2 window = LogicalToWindow({x, y}, c.window);
        Vec2 back = WindowToLogical(window, c.window);
        EXPECT_NEAR(back.x, x, 1e-3f);
        EXPECT_NEAR(back.y, y, 1e-3f);
      }
    }
    // The screen's corners are the letterbox's corners (y flips: window y runs down).
    LetterboxRect r = Letterbox(c.window);
    Vec2 topLeft = LogicalToWindow({0, 1280}, c.window);
    EXPECT_NEAR(topLeft.x, r.x, 1e-3f);
    EXPECT_NEAR(topLeft.y, r.y, 1e-3f);
    Vec2 bottomLeft =
        WindowToLogical({static_cast<float>(r.x), static_cast<float>(r.y) + r.height}, c.window);
    EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-3f);
    // The height was cut to whole pixels, so the bottom edge need not be logical 0: for 401x719 it
    // is 1280 - 712 / 0.5569, about 1.6.
    EXPECT_NEAR(bottomLeft.y, 1280.0f - r.height / r.scale, 1e-3f);
  }
}

TEST(Letterbox, PointsInTheBarsLieOffTheScreen) {
  // The left bar is 219 pixels wide, so x is (10 - 219) / 0.78125, about -267.
  Vec2 leftBar = WindowToLogical({10, 500}, {1000, 1000});
  EXPECT_LT(leftBar.x, 0.0f);
  Vec2 topBar = WindowToLogical({360, 100}, {720, 2000});
  EXPECT_GT(topBar.y, 1280.0f);
}

TEST(Letterbox, AnEmptyWindowShowsNothing) {
  LetterboxRect r = Letterbox({0, 720});
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
  // An empty window gives no scale to divide by, so the expected answer is the origin.
  Vec2 p = WindowToLogical({10, 10}, {0, 0});
  EXPECT_EQ(p, (Vec2{0, 0}));
}

}  // namespace
