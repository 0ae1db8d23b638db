// The main camera: orthographic, centred on (0, 0), 10 world units high, over
// the 720 x 1280 logical screen (128 pixels a world unit, x from -2.8125 to 2.8125).
//
// Screen positions are logical pixels with the origin at the bottom left, y up;
// viewport positions run from 0 to 1 across the logical screen.
#pragma once

#include "platform/input/pointer.h"
#include "platform/math/math.h"

namespace platform {

struct Camera {
  Vec2 center{0.0f, 0.0f};
  /// Half the visible height in world units.
  float orthographicSize = 5.0f;
  Vec2 screenSize{kScreenWidth, kScreenHeight};

  float PixelsPerUnit() const { return screenSize.y / (2.0f * orthographicSize); }
  /// A logical screen position (z ignored) as a world position at depth 0.
  Vec3 ScreenToWorld(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    return {center.x + (screen.x - screenSize.x * 0.5f) / ppu,
            center.y + (screen.y - screenSize.y * 0.5f) / ppu, 0.0f};
  }
  Vec2 WorldToScreen(Vec3 world) const {
    float ppu = PixelsPerUnit();
    return {(world.x - center.x) * ppu + screenSize.x * 0.5f,
            (world.y - center.y) * ppu + screenSize.y * 0.5f};
  }
  /// World position to viewport (0..1 across the logical screen on each axis).
  Vec2 WorldToViewport(Vec3 world) const {
    Vec2 s = WorldToScreen(world);
    return {s.x / screenSize.x, s.y / screenSize.y};
  }
  Vec2 ViewportToWorld(Vec2 viewport) const {
    Vec3 w = ScreenToWorld({viewport.x * screenSize.x, viewport.y * screenSize.y});
    return {w.x, w.y};
  }

  /// The one camera the game draws with.
  static Camera& Main() {
    static Camera camera;
    return camera;
  }
};

}  // namespace platform
