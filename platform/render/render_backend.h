// What drawing needs of a graphics backend: coloured, textured triangles on a target, and the
// pixels back.
//
// Positions are target pixels with the origin at the bottom left, y up. The target is the
// 720 x 1280 logical screen on a window (the backend letterboxes it into the window), or an
// off-screen target of its own size. Texture coordinates run from (0, 0) at a texture's top
// left to (1, 1) at its bottom right. Everything is alpha-blended; a vertex colour multiplies
// the texture's. The SDL backend is in sdl_render_backend.h; tests record the calls.
#pragma once

#include <memory>
#include <span>

#include "platform/files/result.h"
#include "platform/image/image.h"
#include "platform/input/pointer_state.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

struct Vertex {
  Vec2 position;  ///< target pixels, y up
  Rgba color;
  Vec2 uv;  ///< (0, 0) top left of the texture, (1, 1) bottom right
};

/// An off-screen picture that a backend keeps between frames; made by CreateRenderTexture and
/// freed with the handle (before its backend goes).
class RenderTexture {
 public:
  virtual ~RenderTexture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Size of the target being drawn, pixels: the logical screen, or the off-screen target.
  virtual Vec2 TargetSize() const = 0;
  /// Pixels of output per target pixel (the window's letterbox scale; 1 off screen).
  virtual float OutputScale() const = 0;
  /// What is drawn on, target pixels: the target itself, or on a window wider or taller than
  /// the screen the whole window around it (drawing beyond the target's edges shows there).
  virtual ScreenRect VisibleArea() const { return {{0.0f, 0.0f}, TargetSize()}; }
  /// Fills the target with `color`; on a window, the whole window.
  virtual void Clear(Rgba color) = 0;
  /// Draws triangles of `vertices` by `indices`, textured unless `texture` is nullptr.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) = 0;
  /// What has been drawn on the target so far, with `channels` bytes a pixel (3 or 4). On a
  /// window, the letterboxed screen at the window's resolution (without the bars).
  virtual Result<Image> ReadPixels(int channels) = 0;
  /// Sends drawing to a new off-screen target of width × height pixels until EndOffscreen.
  virtual Result<void> BeginOffscreen(int width, int height) = 0;
  virtual void EndOffscreen() = 0;

  /// A texture of width × height pixels that off-screen drawing can go into and that stays
  /// after EndOffscreen, for a tool's interface to show. Backends without one fail.
  virtual Result<std::unique_ptr<RenderTexture>> CreateRenderTexture(int width, int height) {
    return Failure{"this drawing backend keeps no off-screen textures"};
  }
  /// Sends drawing to `texture` (one of this backend's) until EndOffscreen, which keeps it.
  virtual Result<void> BeginOffscreen(RenderTexture& texture) {
    return Failure{"this drawing backend keeps no off-screen textures"};
  }
};

}  // namespace platform
