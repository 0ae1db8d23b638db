/*
 * Keeps the object's recent positions in a ring buffer and draws a ribbon of triangles through
 * them. first_ is the oldest point, and the others follow it in time order, wrapping at kCapacity.
 * Each frame drops expired points before noting the new position; drawing adds the current
 * position as the head.
 */
#include "platform/render/trail.h"

#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

// White across the ribbon with soft edges (alpha across the texture's height), so the ribbon's
// sides are smooth whatever its angle.
// Made once (thread-safe) and shared by every engine; never changed after.
const Texture* RibbonTexture() {
  static const TexturePtr texture =
      Texture::Generated(4, 32, [](std::span<std::uint8_t> px, int w, int h) {
        for (int y = 0; y < h; ++y) {
          float v = (y + 0.5f) / h;
          float edge = 0.5f - std::fabs(v - 0.5f);  // 0 at the sides, 0.5 in the middle
          float a = Clamp01(edge / 0.22f);
          // Smoothstep: alpha is full from 22% of the width inward. Row 0 of 32 lies at 0.0156,
          // giving 0.071 before this line and 0.014 after, an alpha byte of 4.
          a = a * a * (3.0f - 2.0f * a);
          for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
          }
        }
      });
  return texture.get();
}

Vec2 Perpendicular(Vec2 d) {
  return Vec2{-d.y, d.x}.Normalized();
}

}  // namespace

Trail::Trail(Settings s) : Drawable(s.sortingOrder), settings_(s) {}

void Trail::OnActivated() {
  Clear();
  Note(GetTransform().Position().XY(), GetEngine().Time());
}

void Trail::OnDeactivated() {
  Clear();
}

void Trail::OnFrame() {
  double now = GetEngine().Time();
  Expire(now);
  Note(GetTransform().Position().XY(), now);
}

void Trail::Expire(double now) {
  // Points are in time order, so the first one still young enough ends the loop.
  while (count_ > 0 && now - points_[first_].time >= settings_.time) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
}

void Trail::Note(Vec2 position, double now) {
  if (count_ > 0) {
    const Sample& last = points_[(first_ + count_ - 1) % kCapacity];
    if (Vec2::Distance(last.position, position) < settings_.minDistance) return;
  }
  // Full: the oldest makes room. With first_ 0 and 128 points, first_ becomes 1 and the new point
  // goes to slot (1 + 127) % 128 = 0.
  if (count_ == kCapacity) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  points_[(first_ + count_) % kCapacity] = {position, now};
  ++count_;
}

void Trail::Draw(Painter& painter) {
  double now = GetEngine().Time();
  Expire(now);
  // Without a point p[n - 1] below would not exist, and a time of 0 would be divided by.
  if (count_ == 0 || settings_.time <= 0.0f || settings_.color.a <= 0.0f) return;

  // The noted points, oldest first, then the object where it is now.
  std::array<Vec2, kCapacity + 1> p;
  std::array<float, kCapacity + 1> age;  // 0 at the head, 1 at the end of the trail's time
  size_t n = 0;
  for (size_t i = 0; i < count_; ++i) {
    const Sample& s = points_[(first_ + i) % kCapacity];
    p[n] = s.position;
    age[n] = Clamp01(static_cast<float>((now - s.time) / settings_.time));
    ++n;
  }
  Vec2 head = GetTransform().Position().XY();
  if (Vec2::Distance(p[n - 1], head) > 1e-4f) {
    p[n] = head;
    age[n] = 0.0f;
    ++n;
  }
  if (n < 2) return;

  std::array<Vertex, (kCapacity + 1) * 2> vertices;
  std::array<int, kCapacity * 6> indices;
  size_t ni = 0;
  for (size_t i = 0; i < n; ++i) {
    // From the neighbour before to the one after; the two ends use the one neighbour they have.
    Vec2 along = p[i < n - 1 ? i + 1 : i] - p[i > 0 ? i - 1 : i];
    Vec2 side = Perpendicular(along);
    float width = Lerp(settings_.startWidth, settings_.endWidth, age[i]);
    Rgba color = settings_.color.WithAlpha(settings_.color.a * (1.0f - age[i]));
    Vec2 offset = side * (width * 0.5f);
    vertices[i * 2] = {painter.WorldToTarget(p[i] + offset), color, {0.5f, 0.0f}};
    vertices[i * 2 + 1] = {painter.WorldToTarget(p[i] - offset), color, {0.5f, 1.0f}};
    if (i > 0) {
      int a = static_cast<int>((i - 1) * 2);
      // Two triangles between points i - 1 and i; for i = 1 they are 0, 1, 3 and 0, 3, 2.
      for (int k : {a, a + 1, a + 3, a, a + 3, a + 2}) indices[ni++] = k;
    }
  }
  painter.Triangles(RibbonTexture(), std::span<const Vertex>(vertices.data(), n * 2),
                    std::span<const int>(indices.data(), ni));
}

}  // namespace platform
