// Pictures drawn once: layers that never change (a backdrop's gradient and its glows) blended
// into one texture, so that a frame draws one quad where it drew a quad a layer.
//
// Each layer is a texture stretched over a rectangle of world units and tinted, as a sprite
// draws it: sampled between texel centres (clamped at the edges) and blended over what lies
// under it. The flattened texture shows `area`; draw it as one sprite of that size and place.
// Over an opaque first layer it gives the picture the layers drawn one by one give, without
// their rounding to 8 bits after each; where no layer is opaque, transparency is kept.
// Its pixels are made on their first read (by a helper that draws textures ahead, before the
// first frame), and never again.
//
//   auto backdrop = FlattenedPicture(180, 320, {{0, 0}, {5.625f, 10.0f}},
//                                    {{gradient, {0, 0}, {5.625f, 10.0f}},
//                                     {glow, {-1.9f, 3.2f}, {4.4f, 4.4f}, {0.55f, 0.45f, 1, 0.22f}}});
//   object.AddComponent<Sprite>(Sprite::Settings{.texture = backdrop, .size = {5.625f, 10.0f}});
#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

/// A rectangle of world units.
struct WorldRect {
  Vec2 centre{};
  Vec2 size{};
};

/// One layer of a flattened picture.
struct PictureLayer {
  /// nullptr fills the rectangle with the colour.
  TexturePtr texture{};
  /// Where the layer lies, world units.
  Vec2 centre{};
  Vec2 size{1.0f, 1.0f};
  /// Multiplies the texture's colour and alpha.
  Rgba color{};
};

/// A width × height texture of `area` showing `layers` blended in order, first at the back.
TexturePtr FlattenedPicture(int width, int height, WorldRect area, std::vector<PictureLayer> layers);

}  // namespace platform
