// The primary pointer: the mouse's left button, or the first finger on a touch screen.
//
// Positions are in pixels of the 720 x 1280 logical screen, origin at the
// bottom left, y up (the camera turns them into world units). A backend queues
// events; the engine folds each frame's events into one `PointerState`.
#pragma once

#include "platform/math/math.h"

namespace platform {

/// Size of the logical screen in pixels (portrait).
inline constexpr float kScreenWidth = 720.0f;
inline constexpr float kScreenHeight = 1280.0f;

/// A rectangle of pixels, y up (the logical screen's by default).
struct ScreenRect {
  Vec2 min{0.0f, 0.0f};
  Vec2 max{kScreenWidth, kScreenHeight};
  Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
  bool operator==(const ScreenRect&) const = default;
};

struct PointerEvent {
  enum class Kind { kDown, kMove, kUp };
  Kind kind = Kind::kMove;
  Vec2 position;  ///< logical screen pixels, y up
};

/// This frame's view of the pointer.
struct PointerState {
  bool wentDown = false;  ///< pressed during this frame
  bool held = false;      ///< down at the end of this frame's events
  bool wentUp = false;    ///< released during this frame
  Vec2 position;          ///< last known position, logical screen pixels, y up
};

}  // namespace platform
