#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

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
  // Fullness is checked after a piece is added, so the batch can overshoot by that piece: a quad
  // added at 4095 vertices ends at 4099. The spare 256 entries absorb this.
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
      // A group's pieces may lie apart in vertices_, so they are copied together here, and each
      // index moves by base: a second quad's 0, 1, 2 become 4, 5, 6.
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
  // Walks from the newest group back; with 40 groups, stop is 8 and groups 39 down to 8 are tried.
  // The texture is tested before the overlap because a piece joins at the end of its own group and
  // so still draws over it.
  for (size_t g = groups_.size(); g > stop; --g) {
    Group& group = groups_[g - 1];
    if (group.texture == texture) {
      joined = &group;
      break;
    }
    // The box spans the whole group, so even a hit in a gap between its pieces ends the search;
    // that may cost an extra call but keeps the order.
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
  // Comes last, because Flush empties groups_, which joined points into.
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

void DrawEdgesOutwards(Painter& painter, const Texture* texture, Vec2 lo, Vec2 hi,
                       const ScreenRect& area, Rgba color) {
  if (!(hi.x > lo.x && hi.y > lo.y)) return;
  // Each point beyond the target shows the texture's pixel at the nearest point of the box:
  // its edges and corners stretched outwards. Where a cell's coordinate stands still along an
  // axis it spans the one edge texel instead, so that a renderer that copies an upright cell
  // as a rectangle of the texture copies that texel (a rectangle no texel wide is nothing).
  const Vec2 texels = texture ? Vec2{static_cast<float>(std::max(1, texture->Width())),
                                     static_cast<float>(std::max(1, texture->Height()))}
                              : Vec2{1.0f, 1.0f};
  auto uv = [&](Vec2 p) {
    return Vec2{(std::clamp(p.x, lo.x, hi.x) - lo.x) / (hi.x - lo.x),
                (hi.y - std::clamp(p.y, lo.y, hi.y)) / (hi.y - lo.y)};
  };
  auto oneTexel = [](float& a, float& b, float count) {
    if (a != b) return;
    a = std::clamp(std::floor(a * count), 0.0f, count - 1.0f) / count;
    b = a + 1.0f / count;
  };
  const Rgba stretched = color;
  // Cells split where the box's edges cross, so that each maps its texture linearly.
  auto cuts = [](float a, float b, float c1, float c2) {
    std::vector<float> v{a};
    for (float c : {c1, c2})
      if (c > v.back() && c < b) v.push_back(c);
    v.push_back(b);
    return v;
  };
  auto fill = [&](Vec2 rlo, Vec2 rhi) {
    if (!(rhi.x > rlo.x && rhi.y > rlo.y)) return;
    const std::vector<float> xs = cuts(rlo.x, rhi.x, lo.x, hi.x);
    const std::vector<float> ys = cuts(rlo.y, rhi.y, lo.y, hi.y);
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const Vec2 a{xs[i], ys[j]}, b{xs[i + 1], ys[j + 1]};
        const Vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
        Vec2 uvA = uv({a.x, b.y}), uvB = uv({b.x, a.y});  // top left, bottom right
        oneTexel(uvA.x, uvB.x, texels.x);
        oneTexel(uvA.y, uvB.y, texels.y);
        painter.Quad(texture, corners, stretched, uvA, uvB);
      }
    }
  };
  const Vec2 size = painter.TargetSize();
  fill(area.min, {0.0f, area.max.y});
  fill({size.x, area.min.y}, area.max);
  fill({0.0f, area.min.y}, {size.x, 0.0f});
  fill({0.0f, size.y}, {size.x, area.max.y});
}

}  // namespace platform
