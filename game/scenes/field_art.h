// The play field's light and depth (docs/art.md): the background, and the layers drawn round
// each object's own sprite: its shadow, its soft light, the flash and glow of a hit, and the
// faint track of a moving object.
//
// A layer reads its object's sprite as it draws, so it follows the sprite's colour, alpha,
// size, turn and visibility in the very frame they change: a level file's colour gives the
// look, a hidden or faded object takes its layers with it, and nothing of the game's own state
// changes for them. Offsets are in world units and fixed on the screen, so shadows fall away
// from the light whatever an object's turn.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Zendrix {
class ReflectObjectController;
class TimedActions;
}  // namespace Zendrix

namespace Zendrix::scenes {

/// Sorting orders of the play field, back to front.
namespace field_order {
inline constexpr int kBackground = -20;
inline constexpr int kTrack = -8;
inline constexpr int kShadow = -6;
inline constexpr int kTrail = -2;
inline constexpr int kObstacleRim = 0;
inline constexpr int kObstacleBody = 1;
inline constexpr int kReflect = 2;
inline constexpr int kReflectLight = 3;
inline constexpr int kDotHalo = 4;
inline constexpr int kDot = 5;
inline constexpr int kHint = 5;
inline constexpr int kBallGlow = 5;
inline constexpr int kBall = 6;
inline constexpr int kBallLight = 6;  ///< joins after the ball, so draws over it
}  // namespace field_order

/// The way to the light (the top left), a unit vector.
inline constexpr platform::Vec2 kTowardLight{-0.70710678f, 0.70710678f};

/// One layer drawn with the shape and place of a base sprite.
class LookLayer : public platform::Drawable {
 public:
  enum class When {
    kShown,     ///< whenever the base is drawn, its alpha times the layer's
    kHitGlow,   ///< while a hit fades the object: its own colour, fading with it
    kHitFlash,  ///< the first moments of a hit's fade: a flash that is gone by 40 % of it
  };
  struct Settings {
    /// The sprite whose shape, place and colour the layer follows (not owned).
    const platform::Sprite* base = nullptr;
    /// The reflect object that the hit layers watch (not owned); unused by kShown.
    const ReflectObjectController* reflect = nullptr;
    When when = When::kShown;
    platform::TexturePtr texture{};
    /// Of the base's drawn size.
    float scale = 1.0f;
    /// World units, fixed on the screen.
    platform::Vec2 offset{};
    /// A further offset towards the light, as a share of the base's smaller half-size.
    float towardLight = 0.0f;
    /// Red, green and blue multiply the base's when `tinted`; alpha is the layer's strength.
    platform::Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    bool tinted = false;
    int sortingOrder = 0;
  };

  explicit LookLayer(Settings settings);
  void Draw(platform::Painter& painter) override;

 private:
  Settings s_;
};

/// A faint dashed line along the way a moving object goes, once its move has started; nothing
/// for turning or scaling objects, which stay where they stand.
class MoveTrack : public platform::Drawable {
 public:
  struct Settings {
    /// The object whose move is drawn (not owned).
    const TimedActions* actions = nullptr;
    /// Hidden with this sprite (a faded reflect object takes its track along); may be null.
    const platform::Sprite* base = nullptr;
    platform::Rgba color{1.0f, 1.0f, 1.0f, 0.16f};
  };
  explicit MoveTrack(Settings settings);
  void Draw(platform::Painter& painter) override;

 private:
  Settings s_;
};

/// The play field's background: a gradient from the field's top colour to its bottom one, a
/// soft pool of light at the top left and darker corners. Its picture is drawn once, at the
/// size in pixels that it covers on the output, and kept: a frame copies it, unblended, and it
/// is drawn again only when that size changes (a resized window). Its object's position is
/// its centre.
class FieldBackground : public platform::Drawable {
 public:
  /// Covers `size` world units (the 9:16 screen, or more of a wider one).
  explicit FieldBackground(platform::Vec2 size);
  platform::Vec2 Size() const { return size_; }
  void SetSize(platform::Vec2 size) { size_ = size; }
  /// The picture drawn last, or nullptr before the first draw.
  const platform::Texture* Picture() const { return picture_.get(); }

  void Draw(platform::Painter& painter) override;
  /// Beyond the screen of a window of another shape, the picture's edges go on outwards.
  void DrawBeyondScreen(platform::Painter& painter, const platform::ScreenRect& area) override;

 private:
  platform::Vec2 size_;
  platform::TexturePtr picture_;
};

/// Draws the background's picture into `rgba` (width × height × 4 bytes), whatever its size.
void DrawFieldBackground(std::span<std::uint8_t> rgba, int width, int height);

/// Puts the background behind everything of `engine`'s scene, over `size` world units centred
/// on (0, 0).
FieldBackground& AddFieldBackground(platform::Engine& engine, platform::Vec2 size);

}  // namespace Zendrix::scenes
