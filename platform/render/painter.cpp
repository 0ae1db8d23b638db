#include "platform/render/painter.h"

#include <algorithm>

namespace platform {
namespace {
// What is batched is sent before it grows past this, so the buffers stay the size they were
// given.
constexpr size_t kBatchVertices = 4096;
// How many groups back a piece looks for one of its texture: enough for a level's sprites, and
// it keeps filing a piece cheap.
constexpr size_t kGroupsLookedBack = 32;
}  // namespace

Painter::Painter(RenderBackend& backend) : backend_(&backend) {
  vertices_.reserve(kBatchVertices + 256);
  indices_.reserve((kBatchVertices + 256) * 2);
  pieces_.reserve(1024);
  groups_.reserve(256);
  sendVertices_.reserve(kBatchVertices + 256);
  sendIndices_.reserve((kBatchVertices + 256) * 2);
}

void Painter::Begin(const Camera& view) {
  Flush();
  view_ = view;
  outputScale_ = backend_->OutputScale();
}

void Painter::Flush() {
  for (const Group& g : groups_) {
    sendVertices_.clear();
    sendIndices_.clear();
    for (int p = g.first; p >= 0; p = pieces_[p].next) {
      const Piece& piece = pieces_[p];
      const int base = static_cast<int>(sendVertices_.size());
      sendVertices_.insert(sendVertices_.end(), vertices_.begin() + piece.firstVertex,
                           vertices_.begin() + piece.firstVertex + piece.vertexCount);
      for (std::uint32_t i = 0; i < piece.indexCount; ++i) {
        sendIndices_.push_back(base + indices_[piece.firstIndex + i]);
      }
    }
    if (!sendIndices_.empty()) backend_->DrawTriangles(g.texture, sendVertices_, sendIndices_);
  }
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
  groups_.clear();
}

void Painter::AddPiece(const Texture* texture, std::uint32_t firstVertex, std::uint32_t firstIndex,
                       const Box& box) {
  const int index = static_cast<int>(pieces_.size());
  pieces_.push_back({firstVertex, static_cast<std::uint32_t>(vertices_.size()) - firstVertex,
                     firstIndex, static_cast<std::uint32_t>(indices_.size()) - firstIndex, -1});
  // The piece may be drawn earlier, with the last group of its texture, only past groups that
  // share none of its pixels.
  const size_t stop = groups_.size() > kGroupsLookedBack ? groups_.size() - kGroupsLookedBack : 0;
  Group* joined = nullptr;
  for (size_t g = groups_.size(); g > stop; --g) {
    Group& group = groups_[g - 1];
    if (group.texture == texture) {
      joined = &group;
      break;
    }
    if (group.box.Overlaps(box)) break;
  }
  if (!joined) {
    groups_.push_back({texture, box, index, index});
  } else {
    pieces_[joined->last].next = index;
    joined->last = index;
    joined->box = {
        {std::min(joined->box.min.x, box.min.x), std::min(joined->box.min.y, box.min.y)},
        {std::max(joined->box.max.x, box.max.x), std::max(joined->box.max.y, box.max.y)}};
  }
  if (vertices_.size() >= kBatchVertices) Flush();
}

void Painter::Quad(const Texture* texture, const Vec2 (&c)[4], Rgba color, Vec2 uvMin, Vec2 uvMax) {
  const auto firstVertex = static_cast<std::uint32_t>(vertices_.size());
  const auto firstIndex = static_cast<std::uint32_t>(indices_.size());
  vertices_.push_back({c[0], color, {uvMin.x, uvMax.y}});
  vertices_.push_back({c[1], color, {uvMax.x, uvMax.y}});
  vertices_.push_back({c[2], color, {uvMax.x, uvMin.y}});
  vertices_.push_back({c[3], color, {uvMin.x, uvMin.y}});
  // Split along the diagonal from the top left to the bottom right: SDL's software renderer
  // copies an upright quad split so as a plain rectangle (much sooner than two triangles).
  for (int i : {0, 1, 3, 1, 2, 3}) indices_.push_back(i);
  Box box{c[0], c[0]};
  for (const Vec2& p : c) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  AddPiece(texture, firstVertex, firstIndex, box);
}

void Painter::Triangles(const Texture* texture, std::span<const Vertex> vertices,
                        std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  const auto firstVertex = static_cast<std::uint32_t>(vertices_.size());
  const auto firstIndex = static_cast<std::uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  Box box{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    box.min = {std::min(box.min.x, v.position.x), std::min(box.min.y, v.position.y)};
    box.max = {std::max(box.max.x, v.position.x), std::max(box.max.y, v.position.y)};
  }
  AddPiece(texture, firstVertex, firstIndex, box);
}

}  // namespace platform
