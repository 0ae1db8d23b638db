// The home screen's artwork, drawn by code: the icons of its buttons and its background.
//
// Icons are white on transparent (tint them when drawing), drawn with 4 × 4 samples a pixel
// so their edges are smooth, and made on first use of their pixels: a headless run never
// pays for them. The glyphs are the game's own simple shapes: a speaker with and without
// waves, a note with and without a stroke, a star, an "f", a bird, a play triangle.
#pragma once

#include <cstdint>
#include <span>

#include <vector>

#include "platform/math/math.h"
#include "platform/render/flattened_picture.h"
#include "platform/render/texture.h"

namespace Zendrix::scenes {

enum class Icon { kSoundOn, kSoundOff, kMusicOn, kMusicOff, kStar, kLetterF, kBird, kPlay };

/// A square texture of the icon, `side` pixels: the same texture for the same icon and size.
platform::TexturePtr IconTexture(Icon icon, int side = 192);

/// Draws the icon into `rgba` (side × side × 4 bytes, zeroed): the pixels of IconTexture.
void DrawIcon(Icon icon, std::span<std::uint8_t> rgba, int side);

/// A vertical gradient from `top` to `bottom` (2 pixels wide: stretch it).
platform::TexturePtr GradientTexture(platform::Rgba top, platform::Rgba bottom, int height = 256);

/// A soft round glow: full at the centre, fading to nothing at the edge.
platform::TexturePtr GlowTexture(int side = 128);

/// The home screen's backdrop, a little larger than the screen: its gradient, then the soft
/// glows at different sizes and strengths that read as depth behind the interface.
platform::WorldRect HomeBackdropArea();
std::vector<platform::PictureLayer> HomeBackdropLayers();
/// Pixels of the backdrop's flattened picture: all of it is smooth, so a quarter of the
/// screen's in each direction shows what the layers drawn one by one show.
constexpr int kHomeBackdropWidth = 180, kHomeBackdropHeight = 320;

}  // namespace Zendrix::scenes
