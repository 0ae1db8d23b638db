/*
 * Checks textures drawn by code in three ways: sampled alpha at chosen points, a count of
 * half-transparent edge pixels, and a hash of the pixels. The textures come from ShapeTexture,
 * which is expected to hand out one shared texture per shape, so the tests only read them. Sample
 * points are fractions of the width and height, which lets one table of points serve a texture and
 * the smaller copies reached through Smaller().
 */
#include <gtest/gtest.h>

#include "platform/render/shapes.h"
#include "tests/support/pixel_hash.h"

using namespace platform;

namespace {

// Alpha of the texture at a point given 0..1 across it from the top left.
int AlphaAt(const Texture& t, float u, float v) {
  // The min keeps u = 1 on the last column instead of one past it. Otherwise the product is cut
  // down to a whole column: u = 0.03 gives column 7 at width 256 and column 0 at width 32.
  int x = std::min(t.Width() - 1, static_cast<int>(u * t.Width()));
  int y = std::min(t.Height() - 1, static_cast<int>(v * t.Height()));
  // Four bytes to a pixel with alpha last. The cast comes before the multiplication so that the
  // index is worked out in size_t.
  return t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4 + 3];
}

struct Probe {
  float u, v;
  int alpha;  // 255 inside, 0 outside
};

struct ShapeCase {
  const char* name;
  Shape shape;
  int width, height;
  std::vector<Probe> probes;
};

TEST(Shapes, EachShapeCoversItsBoundsAsDrawn) {
  const ShapeCase cases[] = {
      {"circle",
       Shape::kCircle,
       256,
       256,
       {{0.5f, 0.5f, 255}, {0.03f, 0.03f, 0}, {0.05f, 0.5f, 255}}},
      {"ring", Shape::kRing, 256, 256, {{0.5f, 0.5f, 0}, {0.06f, 0.5f, 255}, {0.3f, 0.5f, 0}}},
      {"rounded square",
       Shape::kRoundedSquare,
       256,
       256,
       {{0.5f, 0.5f, 255}, {0.03f, 0.03f, 0}, {0.06f, 0.5f, 255}}},
      {"square", Shape::kSquare, 256, 256, {{0.5f, 0.5f, 255}, {0.06f, 0.06f, 255}}},
      {"triangle",
       Shape::kTriangle,
       256,
       256,
       {{0.5f, 0.2f, 255},
        {0.1f, 0.2f, 0},
        {0.05f, 0.9f, 255},
        {0.95f, 0.9f, 255},
        {0.5f, 0.99f, 0}}},
      {"hexagon",
       Shape::kHexagon,
       256,
       256,
       {{0.5f, 0.5f, 255}, {0.5f, 0.1f, 255}, {0.1f, 0.05f, 0}, {0.1f, 0.5f, 255}}},
      {"star",
       Shape::kStar,
       256,
       256,
       {{0.5f, 0.5f, 255}, {0.5f, 0.15f, 255}, {0.25f, 0.2f, 0}, {0.5f, 0.9f, 0}}},
      {"capsule",
       Shape::kCapsule,
       512,
       256,
       {{0.5f, 0.5f, 255}, {0.02f, 0.5f, 255}, {0.02f, 0.05f, 0}, {0.5f, 0.05f, 255}}},
      {"bar", Shape::kBar, 512, 64, {{0.5f, 0.5f, 255}, {0.05f, 0.5f, 255}, {0.001f, 0.02f, 0}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TexturePtr& t = ShapeTexture(c.shape);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), c.width);
    EXPECT_EQ(t->Height(), c.height);
    // Every copy down to the smallest shows the same shape.
    int levels = 0;
    for (const Texture* level = t.get(); level; level = level->Smaller(), ++levels) {
      SCOPED_TRACE(level->Width());
      for (const Probe& p : c.probes) {
        int a = AlphaAt(*level, p.u, p.v);
        // In a small copy a point can land on a blended edge pixel, so exact 255 and 0 are not
        // demanded. The 55 steps of slack on either side still tell inside from outside.
        if (p.alpha == 255) {
          EXPECT_GE(a, 200) << "at " << p.u << ", " << p.v;
        } else {
          EXPECT_LE(a, 55) << "at " << p.u << ", " << p.v;
        }
      }
    }
    EXPECT_GE(levels, 3);
  }
}

TEST(Shapes, EdgesAreRampsAndThePixelsWhite) {
  const Texture& circle = *ShapeTexture(Shape::kCircle);
  auto px = circle.Pixels();
  int partial = 0;
  // Alpha is not looked at before the white check, so fully transparent pixels must be white in
  // their first channel too.
  for (size_t i = 0; i < px.size(); i += 4) {
    EXPECT_EQ(px[i], 255);
    if (px[i + 3] > 0 && px[i + 3] < 255) ++partial;
  }
  // About one pixel of ramp round the circumference (2 pi r, r about 124).
  EXPECT_GT(partial, 500);
  // The circumference is about 779 pixels, so the bounds allow a ramp roughly 0.6 to 2 pixels
  // wide.
  EXPECT_LT(partial, 1600);
}

TEST(Shapes, OneTexturePerShapeAndTheLevelNearTheSizeOnScreen) {
  EXPECT_EQ(ShapeTexture(Shape::kStar).get(), ShapeTexture(Shape::kStar).get());
  const Texture& t = *ShapeTexture(Shape::kCircle);
  // These values fit the smallest copy at least as wide as asked: 40 gives 64, although 32 is
  // nearer. Requests beyond either end get the end copy.
  EXPECT_EQ(t.LevelFor(300.0f).Width(), 256);
  EXPECT_EQ(t.LevelFor(256.0f).Width(), 256);
  EXPECT_EQ(t.LevelFor(100.0f).Width(), 128);
  EXPECT_EQ(t.LevelFor(40.0f).Width(), 64);
  EXPECT_EQ(t.LevelFor(1.0f).Width(), 32);
}

// Pinned pixel for pixel, every copy: a change that makes them faster must not change what
// they look like. When a shape is meant to change, look at it, then put its new fingerprint here.
TEST(Shapes, EachShapeDrawsItsKnownPixels) {
  const std::uint64_t hashes[kShapeCount] = {
      0x95edf2d950c6f495ull, 0x43898ce24b73ead5ull, 0xb9f50a4e86f41c25ull,
      0x6113af83933c6f45ull, 0x8156940c34996e05ull, 0x18f7e971ed520a65ull,
      0xf104d1b1cf493bb5ull, 0xa03711f134a99595ull, 0x77602998b7c042b5ull,
  };
  // The index is cast to Shape, so the hashes must stand in the order of the enum's values.
  for (int i = 0; i < kShapeCount; ++i) {
    SCOPED_TRACE(testing::Message() << "shape " << i);
    EXPECT_EQ(testing_support::PixelHash(*ShapeTexture(static_cast<Shape>(i))), hashes[i]);
  }
}

}  // namespace
