// The interface's glyphs: white, anti-aliased pictures (coverage in alpha) to tint, one per
// button of the views: the hint's light bulb, the revive's video, pause, play, replay, home,
// share and close.
//
//   image.SetTexture(GlyphTexture(Glyph::kBulb));
#pragma once

#include <cstdint>
#include <span>

#include "platform/render/texture.h"

namespace Zendrix {

enum class Glyph { kBulb, kVideo, kPause, kPlay, kReplay, kHome, kShare, kClose };
inline constexpr int kGlyphCount = 8;

/// The shared texture of a glyph (square, with smaller copies), made on the first call.
const platform::TexturePtr& GlyphTexture(Glyph glyph);

/// Draws the glyph into `rgba` (side × side × 4 bytes): one level of GlyphTexture's pixels.
void DrawGlyph(Glyph glyph, std::span<std::uint8_t> rgba, int side);

}  // namespace Zendrix
