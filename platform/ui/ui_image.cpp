/*
 * Draws a placed rect in a plain colour or a tinted texture, cut down to the share that the fill
 * settings ask for. The shape is worked out in 0..1 coordinates across the rect, and each point is
 * then mapped both to the target and to the texture, so a partial fill crops the picture instead
 * of squeezing it. A partial radial fill goes out as a triangle fan; everything else is one quad.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Maps points of the rect given 0..1 across it (y up) to target pixels and texture coordinates.
struct RectMap {
  const UiPlacement& p;
  Vec2 ToTarget(Vec2 n) const {
    Vec2 local{p.localMin.x + n.x * (p.localMax.x - p.localMin.x),
               p.localMin.y + n.y * (p.localMax.y - p.localMin.y)};
    return p.ToTarget(local);
  }
  // Texture rows run downwards while the rect's y runs up, so the top edge (y = 1) reads v = 0.
  static Vec2 Uv(Vec2 n) { return {n.x, 1.0f - n.y}; }
};

// The point of the unit square's edge seen from its centre at `degrees` clockwise from the top.
Vec2 EdgePoint(float degrees, bool anticlockwise) {
  float a = degrees * std::numbers::pi_v<float> / 180.0f;
  Vec2 d{std::sin(a), std::cos(a)};
  if (anticlockwise) d.x = -d.x;
  // Dividing by the larger component pushes the direction out to the square's edge: at 45 degrees
  // both are 0.707, k is 0.707 and the point is the corner (1, 1).
  float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return {0.5f + d.x * k, 0.5f + d.y * k};
}

}  // namespace

UiImage::UiImage(Settings settings) : s_(std::move(settings)) {
  s_.fillAmount = Clamp01(s_.fillAmount);
}

void UiImage::Draw(Painter& painter, const UiPlacement& placement) const {
  const Rgba color = s_.color.WithAlpha(s_.color.a * placement.alpha);
  if (color.a <= 0.0f) return;
  const float fill = s_.fillMethod == FillMethod::kNone ? 1.0f : s_.fillAmount;
  if (fill <= 0.0f) return;
  RectMap map{placement};
  const Texture* texture = s_.texture.get();
  if (texture) {
    // The whole rect's width picks the level, whatever the fill, so a draining bar keeps its
    // level; the absolute value allows for mirrored scales.
    float wide = std::fabs(placement.scale.x * (placement.localMax.x - placement.localMin.x));
    texture = &texture->LevelFor(wide * painter.OutputScale());
  }

  if (s_.fillMethod == FillMethod::kRadial && fill < 1.0f) {
    // A fan from the centre through the edge points, corners included, up to the fill's angle.
    std::array<Vertex, 8> v;
    // At most seven vertices are added (centre, top, four corners, end), which make five triangles
    // or 15 indices.
    std::array<int, 18> idx;
    size_t nv = 0, ni = 0;
    auto add = [&](Vec2 n) { v[nv++] = {map.ToTarget(n), color, RectMap::Uv(n)}; };
    add({0.5f, 0.5f});
    const float end = 360.0f * fill;
    add(EdgePoint(0.0f, s_.fillReversed));
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
      // The strict test keeps a corner lying exactly at the end from being added twice. A fill of
      // 0.25 ends at 90 degrees and takes only the 45 degree corner, giving two triangles.
      if (corner < end) add(EdgePoint(corner, s_.fillReversed));
    }
    add(EdgePoint(end, s_.fillReversed));
    for (size_t i = 1; i + 1 < nv; ++i) {
      idx[ni++] = 0;
      idx[ni++] = static_cast<int>(i);
      idx[ni++] = static_cast<int>(i + 1);
    }
    painter.Triangles(texture, std::span<const Vertex>(v.data(), nv),
                      std::span<const int>(idx.data(), ni));
    return;
  }

  Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
  if (s_.fillMethod == FillMethod::kHorizontal) {
    if (s_.fillReversed)
      lo.x = 1.0f - fill;
    else
      hi.x = fill;
  } else if (s_.fillMethod == FillMethod::kVertical) {
    if (s_.fillReversed)
      lo.y = 1.0f - fill;
    else
      hi.y = fill;
  }
  const Vec2 corners[4] = {map.ToTarget(lo), map.ToTarget({hi.x, lo.y}), map.ToTarget(hi),
                           map.ToTarget({lo.x, hi.y})};
  // The texture coordinates passed are those of the top left and bottom right corners of the part
  // shown.
  painter.Quad(texture, corners, color, RectMap::Uv({lo.x, hi.y}), RectMap::Uv({hi.x, lo.y}));
}

}  // namespace platform
