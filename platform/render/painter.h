// The drawing context handed to everything that draws: the view from world to target pixels,
// and a batch of triangles that goes to the backend in one call per run of one texture.
//
// The painter keeps its buffers from frame to frame, so steady drawing does not allocate.
#pragma once

#include <span>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_backend.h"

namespace platform {

class Painter {
 public:
  explicit Painter(RenderBackend& backend);

  /// Starts a pass over the backend's current target with `view` (its screen size is the
  /// target's size).
  void Begin(const Camera& view);
  /// Sends what is batched to the backend.
  void Flush();

  RenderBackend& Backend() const { return *backend_; }
  const Camera& View() const { return view_; }
  Vec2 TargetSize() const { return view_.screenSize; }
  /// Output pixels per target pixel.
  float OutputScale() const { return outputScale_; }
  /// A world position in target pixels.
  Vec2 WorldToTarget(Vec2 world) const { return view_.WorldToScreen(Vec3{world}); }

  /// A quad of corners in target pixels, counter-clockwise from the bottom left, showing the
  /// part of `texture` from uvMin (top left) to uvMax (bottom right).
  void Quad(const Texture* texture, const Vec2 (&corners)[4], Rgba color, Vec2 uvMin = {0, 0},
            Vec2 uvMax = {1, 1});
  /// Triangles in target pixels; indices count from the first of `vertices`.
  void Triangles(const Texture* texture, std::span<const Vertex> vertices,
                 std::span<const int> indices);

 private:
  void Use(const Texture* texture);

  RenderBackend* backend_;
  Camera view_;
  float outputScale_ = 1.0f;
  const Texture* texture_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform
