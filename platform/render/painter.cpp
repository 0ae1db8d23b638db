#include "platform/render/painter.h"

namespace platform {
namespace {
// A batch is sent before it grows past this, so its buffers stay the size they were given.
constexpr size_t kBatchVertices = 4096;
}  // namespace

Painter::Painter(RenderBackend& backend) : backend_(&backend) {
  vertices_.reserve(kBatchVertices + 256);
  indices_.reserve((kBatchVertices + 256) * 2);
}

void Painter::Begin(const Camera& view) {
  Flush();
  view_ = view;
  outputScale_ = backend_->OutputScale();
}

void Painter::Flush() {
  if (!indices_.empty()) backend_->DrawTriangles(texture_, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

void Painter::Use(const Texture* texture) {
  if (texture != texture_ || vertices_.size() >= kBatchVertices) {
    Flush();
    texture_ = texture;
  }
}

void Painter::Quad(const Texture* texture, const Vec2 (&c)[4], Rgba color, Vec2 uvMin, Vec2 uvMax) {
  Use(texture);
  int base = static_cast<int>(vertices_.size());
  vertices_.push_back({c[0], color, {uvMin.x, uvMax.y}});
  vertices_.push_back({c[1], color, {uvMax.x, uvMax.y}});
  vertices_.push_back({c[2], color, {uvMax.x, uvMin.y}});
  vertices_.push_back({c[3], color, {uvMin.x, uvMin.y}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Painter::Triangles(const Texture* texture, std::span<const Vertex> vertices,
                        std::span<const int> indices) {
  Use(texture);
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) indices_.push_back(base + i);
}

}  // namespace platform
