// The pictures the interface draws by code, pinned pixel for pixel: a change that makes them
// faster must not change what they look like. When a picture is meant to change, look at it,
// then put its new fingerprint here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/scenes/home_art.h"
#include "game/views/glyphs.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite.h"
#include "tests/support/harness.h"
#include "tests/support/pixel_hash.h"

namespace Zendrix {
namespace {

using testing_support::PixelHash;

TEST(GeneratedArt, IconsDrawTheirKnownPixelsAtEverySize) {
  using scenes::Icon;
  // The sizes the interface uses, and an odd one where the samples fall off the grid.
  constexpr int kSides[] = {192, 96, 37};
  struct Case {
    Icon icon;
    std::uint64_t hashes[3];
  };
  const Case cases[] = {
      {Icon::kSoundOn, {0x9c096595ebc0dc85ull, 0x774f3e92624168a5ull, 0xc3a88d4ce4940424ull}},
      {Icon::kSoundOff, {0x2673317cfeb423b5ull, 0x78b10ff0a68910a5ull, 0x67fecc7ce558b5b9ull}},
      {Icon::kMusicOn, {0xdc86e77c739862b5ull, 0x5b4ee80ce21c8080ull, 0x5d89af206a83a471ull}},
      {Icon::kMusicOff, {0xaa716775ca217fb8ull, 0xd2a4fb49b2dd35d5ull, 0x3102da5cb0399141ull}},
      {Icon::kStar, {0xe62b0e1fa42c7915ull, 0x2ae5290dfcc2d8b5ull, 0xd1d12047fdbe5269ull}},
      {Icon::kLetterF, {0x8be0c0cb1ca7f22dull, 0xc3f11dec78e97700ull, 0x6b1641d0aa734cc1ull}},
      {Icon::kBird, {0x98fcc278380ece55ull, 0x06bd09aa7168f690ull, 0x1ccfa7c1069643c1ull}},
      {Icon::kPlay, {0x861e6d3323fe63f5ull, 0x2f19025bea5f42c5ull, 0x8fcfd2257e5affe4ull}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < std::size(kSides); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "icon " << static_cast<int>(c.icon) << " at " << kSides[i]);
      const platform::TexturePtr t = scenes::IconTexture(c.icon, kSides[i]);
      EXPECT_EQ(PixelHash(*t), c.hashes[i]);
    }
  }
}

TEST(GeneratedArt, GlyphsDrawTheirKnownPixelsAtEverySize) {
  const std::uint64_t hashes[kGlyphCount] = {
      0xfdef2e4f930bc315ull, 0xa5d4e187d89f3295ull, 0xd8fc5eea8f3ab455ull, 0x760f8fe8118b20f5ull,
      0x61c6b001745f4020ull, 0x7fb9136f44b44cd5ull, 0x46e7be7a3cfed335ull, 0xd855cc6f33b49aa5ull,
  };
  for (int i = 0; i < kGlyphCount; ++i) {
    SCOPED_TRACE(testing::Message() << "glyph " << i);
    EXPECT_EQ(PixelHash(*GlyphTexture(static_cast<Glyph>(i))), hashes[i]);
  }
}

// The home screen's backdrop is drawn once, flattened into one texture: drawn as one sprite it
// must show what its gradient and glows drawn one by one show, on a real renderer.
TEST(GeneratedArt, TheHomeBackdropDrawnOnceShowsWhatItsLayersDrawnOneByOneShow) {
  testing_support::Harness h;
  auto backend = platform::SdlRenderBackend::CreateSoftware(720, 1280, {720, 1280});
  ASSERT_TRUE(backend) << backend.Error();
  platform::RenderSystem render(*backend.Value());
  render.Attach(h.engine);
  auto sprite = [&](const char* name, const platform::PictureLayer& l) -> platform::SceneObject& {
    platform::SceneObject& o = h.engine.CreateObject(name);
    o.GetTransform().SetPosition({l.centre.x, l.centre.y, 0.0f});
    o.AddComponent<platform::Sprite>(
        platform::Sprite::Settings{.texture = l.texture, .size = l.size, .color = l.color});
    return o;
  };
  std::vector<platform::SceneObject*> layers;
  for (const platform::PictureLayer& l : scenes::HomeBackdropLayers()) {
    layers.push_back(&sprite("layer", l));
  }
  h.Step();
  auto oneByOne = render.RenderOffscreen(h.engine, 720, 1280);
  ASSERT_TRUE(oneByOne) << oneByOne.Error();

  for (platform::SceneObject* o : layers) o->SetActive(false);
  const platform::WorldRect area = scenes::HomeBackdropArea();
  sprite("flattened", {.texture = platform::FlattenedPicture(scenes::kHomeBackdropWidth,
                                                             scenes::kHomeBackdropHeight, area,
                                                             scenes::HomeBackdropLayers()),
                       .centre = area.centre,
                       .size = area.size});
  h.Step();
  auto once = render.RenderOffscreen(h.engine, 720, 1280);
  ASSERT_TRUE(once) << once.Error();

  // The layers drawn one by one round to 8 bits after each, and the software renderer takes
  // the nearest texel: a few steps of a channel apart at most, never a visible difference. A
  // glow out of place or blended wrong is tens of steps off.
  const std::vector<std::uint8_t>& a = oneByOne.Value().pixels;
  const std::vector<std::uint8_t>& b = once.Value().pixels;
  ASSERT_EQ(a.size(), b.size());
  int largest = 0;
  long long sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    largest = std::max(largest, d);
    sum += d;
  }
  EXPECT_LE(largest, 6);
  EXPECT_LT(static_cast<double>(sum) / static_cast<double>(a.size()), 0.75);
}

}  // namespace
}  // namespace Zendrix
