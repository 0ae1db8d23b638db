// The engine's built-in shapes: white, anti-aliased textures to tint when drawing.
//
// Each shape is drawn from its signed distance (so the edge is a clean one-pixel ramp at any
// resolution) into a texture with smaller copies of itself, so that a shape drawn small on
// screen stays smooth. Shapes fill their texture: a sprite's own bounds are the shape's
// bounds, apart from a thin transparent margin that keeps the edge inside the texture.
//
//   sprite.SetTexture(ShapeTexture(Shape::kCircle));
//   sprite.SetColor({1.0f, 0.4f, 0.2f, 1.0f});
#pragma once

#include <cstdint>
#include <span>

#include "platform/render/texture.h"

namespace platform {

enum class Shape {
  kCircle,
  kRing,           ///< a circle's outline, about a tenth of its width thick
  kRoundedSquare,  ///< corners rounded at a sixth of the side
  kSquare,         ///< a plain square (with soft edges): stretch it for boxes
  kTriangle,       ///< equilateral, pointing up, centred on its bounds
  kHexagon,        ///< regular, a corner at the top, centred on its bounds
  kStar,           ///< five points, one at the top, centred on its bounds
  kCapsule,        ///< twice as wide as high, round ends
  kBar,            ///< eight times as wide as high, slightly rounded corners
};
inline constexpr int kShapeCount = 9;

/// How a shape's texture is finished. Every finish keeps the shape's bounds.
enum class ShapeFinish {
  kFlat,   ///< white, a clean one-pixel edge (ShapeTexture(shape))
  kSoft,   ///< white, blurred inwards: nothing at the edge, full a third of its thickness in
           ///< (shadows, glows and soft light)
  kBevel,  ///< the flat shape, grey towards its edge (to 75 %), white inside: a rounded body
           ///< when tinted
};
inline constexpr int kShapeFinishCount = 3;

/// The shared texture of a shape, made on the first call; its pixels are drawn on first use.
const TexturePtr& ShapeTexture(Shape shape);
const TexturePtr& ShapeTexture(Shape shape, ShapeFinish finish);

/// Draws every shape's pixels now, in every finish, on any thread (the window does it on a
/// helper while its renderer starts, not in its first frame).
void PrepareShapes();

/// Draws the shape into `rgba` (width × height × 4 bytes): one level of ShapeTexture's pixels.
void DrawShape(Shape shape, std::span<std::uint8_t> rgba, int width, int height);
/// The same in another finish (kFlat draws what DrawShape does).
void DrawShape(Shape shape, ShapeFinish finish, std::span<std::uint8_t> rgba, int width,
               int height);

}  // namespace platform
