// The drawing context handed to everything that draws: the view from world to target pixels,
// and a batch of triangles that goes to the backend in few calls.
//
// Pieces (a quad, a run of triangles) are sent grouped by texture: a piece joins the last
// group of its texture when nothing drawn since that group overlaps its box, so the picture is
// the one the pieces drawn in order would give (pieces that share no pixel can be drawn in any
// order). Pieces that overlap keep their order.
//
// The painter keeps its buffers from frame to frame, so steady drawing does not allocate.
#pragma once

#include <cstdint>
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
  struct Box {
    Vec2 min, max;
    bool Overlaps(const Box& o) const {
      return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
  };
  // A piece's vertices and indices (counted from its first vertex) in the painter's buffers.
  struct Piece {
    std::uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    int next;  // the next piece of its group, -1 for the last
  };
  // Pieces of one texture sent in one call, in the order they came.
  struct Group {
    const Texture* texture;
    Box box;  // of all its pieces
    int first, last;
  };
  // Files the piece just written at the end of the buffers into a group.
  void AddPiece(const Texture* texture, std::uint32_t firstVertex, std::uint32_t firstIndex,
                const Box& box);

  RenderBackend* backend_;
  Camera view_;
  float outputScale_ = 1.0f;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Piece> pieces_;
  std::vector<Group> groups_;
  std::vector<Vertex> sendVertices_;
  std::vector<int> sendIndices_;
};

/// Draws, within `area` but outside the target (target pixels), `texture` as a box from `lo`
/// to `hi` would go on beyond the target's edges: each point shows the texture's pixel at the
/// box's nearest point. How a backdrop fills a window wider or taller than the screen.
void DrawEdgesOutwards(Painter& painter, const Texture* texture, Vec2 lo, Vec2 hi,
                       const ScreenRect& area, Rgba color);

}  // namespace platform
