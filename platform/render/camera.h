// The main camera: orthographic, centred on (0, 0), 10 world units high, over
// the 720 x 1280 logical screen (128 pixels a world unit, x from -2.8125 to 2.8125).
//
// Screen positions are logical pixels with the origin at the bottom left, y up;
// viewport positions run from 0 to 1 across the logical screen.
//
// The logical screen is letterboxed into any window: `Letterbox` gives the
// part of the window it fills, and WindowToLogical / LogicalToWindow convert
// points between the two.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/pointer_state.h"
#include "platform/math/math.h"

namespace platform {

/// Half the main camera's view in world units, over the whole logical screen: y within
/// ±kHalfViewHeight, x within ±kHalfViewWidth (2.8125).
inline constexpr float kHalfViewHeight = 5.0f;
inline constexpr float kHalfViewWidth = kHalfViewHeight * kScreenWidth / kScreenHeight;

struct Camera {
  Vec2 center{0.0f, 0.0f};
  /// Half the visible height in world units.
  float orthographicSize = kHalfViewHeight;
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

  /// The one camera the engine's game draws with (a service of the engine).
  static Camera& Main(Engine& engine) { return engine.Service<Camera>(); }
};

/// What the player sees of the game, in logical screen pixels (y up). The screen itself, the
/// play area, is always (0, 0) to (720, 1280); a window or a page of another shape shows more
/// around it, where the background goes on and the interface's edges move out to. `safe` is
/// the part clear of a phone's notch and rounded corners. The window sets it each frame; where
/// nothing sets it (a headless run, a test) both are the screen.
struct VisibleScreen {
  ScreenRect visible;
  ScreenRect safe;

  /// The engine's (a service of the engine).
  static VisibleScreen& Of(Engine& engine) { return engine.Service<VisibleScreen>(); }
};

/// Where the logical screen lands in a window: window pixels, origin top left, y down.
struct LetterboxRect {
  int x = 0, y = 0, width = 0, height = 0;
  /// Window pixels per logical pixel.
  float scale = 1.0f;
};

/// The largest rectangle of the logical screen's shape centred in a window of `windowSize`
/// pixels; the bars left over are on the sides or above and below. Rounded as SDL's logical
/// size rounds it, so it names exactly the pixels the screen is drawn into.
inline LetterboxRect Letterbox(Vec2 windowSize, Vec2 logicalSize = {kScreenWidth, kScreenHeight}) {
  LetterboxRect r;
  int w = static_cast<int>(windowSize.x), h = static_cast<int>(windowSize.y);
  if (w <= 0 || h <= 0 || logicalSize.x <= 0.0f || logicalSize.y <= 0.0f) return r;
  float sx = w / logicalSize.x, sy = h / logicalSize.y;
  float wantAspect = logicalSize.x / logicalSize.y, realAspect = static_cast<float>(w) / h;
  if (std::fabs(wantAspect - realAspect) < 0.0001f) {
    r.scale = sx;
    r.width = w;
    r.height = h;
  } else if (wantAspect > realAspect) {  // the window is taller: bars above and below
    r.scale = sx;
    r.width = w;
    r.height = std::min(h, static_cast<int>(std::floor(logicalSize.y * sx)));
    r.y = (h - r.height) / 2;
  } else {  // wider: bars on the sides
    r.scale = sy;
    r.height = h;
    r.width = std::min(w, static_cast<int>(std::floor(logicalSize.x * sy)));
    r.x = (w - r.width) / 2;
  }
  return r;
}

/// A window pixel (origin top left, y down) as a logical screen position (y up). Points in the
/// bars come out beyond the logical screen's edges.
inline Vec2 WindowToLogical(Vec2 windowPixel, Vec2 windowSize,
                            Vec2 logicalSize = {kScreenWidth, kScreenHeight}) {
  LetterboxRect r = Letterbox(windowSize, logicalSize);
  if (r.width == 0) return {};
  return {(windowPixel.x - r.x) / r.scale, logicalSize.y - (windowPixel.y - r.y) / r.scale};
}

/// The whole of a window of `windowSize` pixels in logical screen pixels (y up): the screen
/// letterboxed into it and the parts beside it.
inline ScreenRect WindowInLogical(Vec2 windowSize, Vec2 logicalSize = {kScreenWidth, kScreenHeight}) {
  LetterboxRect r = Letterbox(windowSize, logicalSize);
  if (r.width == 0) return {{0.0f, 0.0f}, logicalSize};
  return {{-r.x / r.scale, logicalSize.y - (windowSize.y - r.y) / r.scale},
          {(windowSize.x - r.x) / r.scale, logicalSize.y + r.y / r.scale}};
}

/// A logical screen position (y up) as a window pixel (origin top left, y down).
inline Vec2 LogicalToWindow(Vec2 logical, Vec2 windowSize,
                            Vec2 logicalSize = {kScreenWidth, kScreenHeight}) {
  LetterboxRect r = Letterbox(windowSize, logicalSize);
  return {r.x + logical.x * r.scale, r.y + (logicalSize.y - logical.y) * r.scale};
}

}  // namespace platform
