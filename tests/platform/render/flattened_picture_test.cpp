/*
 * Checks how a stack of world-space layers is flattened into one small texture, comparing the
 * result byte by byte. One test runs a table of layer lists over a 4 × 2 picture and covers
 * placement, blending order and alpha; the other stretches a two-texel texture to pin down the
 * filtering. Both read texels back through the same helper, which takes four bytes a texel and
 * rows from the top.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/flattened_picture.h"

using namespace platform;

namespace {

struct Px {
  // Ints rather than bytes, so that a failure message prints numbers and not characters.
  int r, g, b, a;
  friend bool operator==(const Px&, const Px&) = default;
};

Px At(const Texture& t, int x, int y) {
  const std::uint8_t* p = &t.Pixels()[(static_cast<size_t>(y) * t.Width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Four quadrants of 2 × 1 texels: red top left, green top right, blue bottom left, white
// bottom right.
TexturePtr Quadrants() {
  const std::uint8_t r[4] = {255, 0, 0, 255}, g[4] = {0, 255, 0, 255}, b[4] = {0, 0, 255, 255},
                     w[4] = {255, 255, 255, 255};
  std::vector<std::uint8_t> px;
  // Each colour goes in twice to make its two texels, so the first four entries are the top row.
  for (const std::uint8_t* p : {r, r, g, g, b, b, w, w}) px.insert(px.end(), p, p + 4);
  return Texture::FromPixels(4, 2, std::move(px));
}

TEST(FlattenedPicture, BlendsItsLayersInOrderWhereTheyLie) {
  // At 4 × 2 pixels each pixel covers one world unit, and the top row is y from -1 to 0. A layer
  // centred at y = -1.5 and 1 high therefore touches the bottom row alone.
  const WorldRect area{{1.0f, -1.0f}, {4.0f, 2.0f}};  // x from -1 to 3, y from -2 to 0
  struct Case {
    const char* name;
    std::vector<PictureLayer> layers;
    // The 4 × 2 pixels, rows from the top.
    Px want[2][4];
  };
  const Px none{0, 0, 0, 0}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      white{255, 255, 255, 255};
  // In the blending case the bottom row's red is 0.25 + 0.75 × 0.5 = 0.625, or 159 of 255.
  // Rounding to 128 between layers would give 160, so the blend must keep its fractions until the
  // end.
  const Case cases[] = {
      {"a texture over the whole area keeps its top left at the top left",
       {{.texture = Quadrants(), .centre = area.centre, .size = area.size}},
       {{red, red, green, green}, {blue, blue, white, white}}},
      {"a layer on the right half leaves the left transparent",
       {{.centre = {2.0f, -1.0f}, .size = {2.0f, 2.0f}, .color = {0, 0, 1, 1}}},
       {{none, none, blue, blue}, {none, none, blue, blue}}},
      {"half a red over blue, and a quarter of white over that on the bottom row",
       {{.centre = area.centre, .size = area.size, .color = {0, 0, 1, 1}},
        {.centre = area.centre, .size = area.size, .color = {1, 0, 0, 0.5f}},
        {.centre = {1.0f, -1.5f}, .size = {4.0f, 1.0f}, .color = {1, 1, 1, 0.25f}}},
       {{{128, 0, 128, 255}, {128, 0, 128, 255}, {128, 0, 128, 255}, {128, 0, 128, 255}},
        {{159, 64, 159, 255}, {159, 64, 159, 255}, {159, 64, 159, 255}, {159, 64, 159, 255}}}},
      {"a half-transparent layer alone keeps its colour and its alpha",
       {{.centre = area.centre, .size = area.size, .color = {0, 1, 0, 0.5f}}},
       {{{0, 255, 0, 128}, {0, 255, 0, 128}, {0, 255, 0, 128}, {0, 255, 0, 128}},
        {{0, 255, 0, 128}, {0, 255, 0, 128}, {0, 255, 0, 128}, {0, 255, 0, 128}}}},
      {"a layer wholly outside the area changes nothing",
       {{.centre = {10.0f, 10.0f}, .size = {1.0f, 1.0f}}},
       {{none, none, none, none}, {none, none, none, none}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TexturePtr t = FlattenedPicture(4, 2, area, c.layers);
    // The sizes are asserted first because the loops below index the pixels by them.
    ASSERT_EQ(t->Width(), 4);
    ASSERT_EQ(t->Height(), 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        const Px got = At(*t, x, y), want = c.want[y][x];
        EXPECT_EQ(got, want) << "pixel " << x << "," << y << ": got " << got.r << " " << got.g
                             << " " << got.b << " " << got.a;
      }
    }
  }
}

TEST(FlattenedPicture, FiltersBetweenTexelCentresAndClampsAtTheEdges) {
  // Black to white over two texels, stretched over eight pixels: flat for the outer quarter of
  // each side, a ramp between the texels' centres.
  const TexturePtr ramp = Texture::FromPixels(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  const TexturePtr t =
      FlattenedPicture(8, 1, {{0, 0}, {8, 1}}, {{.texture = ramp, .size = {8, 1}}});
  // Pixel 2 has its centre at 2.5 / 8 × 2 - 0.5 = 0.125 of the way between the texel centres,
  // giving 32; pixel 1 falls at -0.125 and clamps to 0.
  const int want[8] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*t, x, 0).r, want[x]) << "pixel " << x;
}

}  // namespace
