/*
 * Checks that the painter may reorder quads to save draw calls without changing the picture. The
 * first test records the calls for small hand-made layouts and compares both the texture of each
 * call and the order of the quads. The second renders one random crowd twice in software, grouped
 * and quad by quad, and compares the bytes. Both call Begin before adding quads and Flush before
 * looking at the result, since quads may still be held back until then.
 */
#include "platform/render/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/render/recording_backend.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/shapes.h"

using namespace platform;

namespace {

// An axis-aligned square of `size` target pixels from (x, y), its colour's red naming it.
void Square(Painter& painter, const Texture* texture, float x, float y, float red,
            float size = 10) {
  const Vec2 corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  painter.Quad(texture, corners, {red, 0, 0, 1});
}

TEST(Painter, GroupsPiecesOfOneTextureUnlessSomethingBetweenOverlapsThem) {
  const Texture* a = ShapeTexture(Shape::kCircle).get();
  const Texture* b = ShapeTexture(Shape::kBar).get();
  struct Piece {
    const Texture* texture;
    float x, y;
  };
  struct Case {
    std::string name;
    std::vector<Piece> pieces;
    std::vector<const Texture*> draws;  // the textures of the calls, in order
    std::vector<float> reds;            // the quads in the order drawn (red = place given)
  };
  // In the last case quad 2 joins quad 0 and quad 4 moves ahead of quad 3 to join quad 1, giving
  // 0, 2, 1, 4, 3. In the touching case the second square ends at x = 20, where the third begins,
  // and that shared edge alone keeps them apart.
  const std::vector<Case> cases = {
      {"apart: the third joins the first", {{a, 0, 0}, {b, 20, 0}, {a, 40, 0}}, {a, b}, {0, 2, 1}},
      {"the third overlaps the second: drawn after it",
       {{a, 0, 0}, {b, 20, 0}, {a, 25, 5}},
       {a, b, a},
       {0, 1, 2}},
      {"the third overlaps the first only: joins it, after it",
       {{a, 0, 0}, {b, 20, 0}, {a, 5, 5}},
       {a, b},
       {0, 2, 1}},
      {"touching edges count as overlapping",
       {{a, 0, 0}, {b, 10, 0}, {a, 20, 0}},
       {a, b, a},
       {0, 1, 2}},
      {"untextured pieces group too",
       {{nullptr, 0, 0}, {a, 20, 0}, {nullptr, 40, 0}, {b, 60, 0}, {a, 80, 0}},
       {nullptr, a, b},
       {0, 2, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    RecordingBackend backend;
    Painter painter(backend);
    painter.Begin(Camera{});
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      Square(painter, c.pieces[i].texture, c.pieces[i].x, c.pieces[i].y, static_cast<float>(i));
    }
    painter.Flush();
    std::vector<const Texture*> draws;
    for (const auto& d : backend.Draws()) draws.push_back(d.texture);
    std::vector<float> reds;
    // A quad is four vertices of one colour, so the first of each four identifies it.
    for (size_t i = 0; i < backend.Vertices().size(); i += 4) {
      reds.push_back(backend.Vertices()[i].color.r);
    }
    EXPECT_EQ(draws, c.draws) << c.name;
    EXPECT_EQ(reds, c.reds) << c.name;
  }
}

// A crowd of turned, see-through quads of three textures and none, many overlapping: grouped,
// they must give the picture that drawing each in turn gives, pixel for pixel.
TEST(Painter, GroupedDrawingGivesThePictureOfDrawingInOrder) {
  // Flushing after each quad leaves nothing to group with, which makes that run the reference.
  auto draw = [](bool oneByOne) {
    auto backend = SdlRenderBackend::CreateSoftware(180, 320);
    EXPECT_TRUE(backend) << backend.Error();
    SdlRenderBackend& b = *backend.Value();
    const TexturePtr textures[3] = {ShapeTexture(Shape::kCircle), ShapeTexture(Shape::kBar),
                                    ShapeTexture(Shape::kRoundedSquare)};
    // The fixed seed gives both runs the same crowd, provided the random calls keep the same
    // number and order in each.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    b.Clear({0.1f, 0.1f, 0.2f, 1});
    Painter painter(b);
    painter.Begin(Camera{});
    for (int i = 0; i < 120; ++i) {
      const Vec2 centre{unit(random) * 720, unit(random) * 1280};
      const float half = 20 + unit(random) * 80, turn = unit(random) * 3.0f;
      const Vec2 along{std::cos(turn) * half, std::sin(turn) * half};
      // A quarter turn of the first half-axis, so each quad is a turned square with sides of 40 to
      // 200 logical units.
      const Vec2 across{-along.y, along.x};
      const Vec2 corners[4] = {centre - along - across, centre + along - across,
                               centre + along + across, centre - along + across};
      // The product is cut to a whole number: 0 to 2 pick a texture, 3 or more means none.
      const int which = static_cast<int>(unit(random) * 4);
      const Texture* texture = which < 3 ? textures[which].get() : nullptr;
      // At 0.6 alpha, swapping two overlapping quads of different colours changes the blend, so a
      // wrong order shows up in the pixels.
      painter.Quad(texture, corners, {unit(random), unit(random), unit(random), 0.6f});
      if (oneByOne) painter.Flush();
    }
    painter.Flush();
    auto pixels = b.ReadPixels(4);
    EXPECT_TRUE(pixels) << pixels.Error();
    return pixels.Value().pixels;
  };
  const std::vector<std::uint8_t> grouped = draw(false), inOrder = draw(true);
  // The loop below indexes both buffers by the first one's size, so a mismatch must stop the test
  // here.
  ASSERT_EQ(grouped.size(), inOrder.size());
  size_t differing = 0;
  for (size_t i = 0; i < grouped.size(); ++i) differing += grouped[i] != inOrder[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
