#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"

namespace platform {

Sprite::Sprite(Settings s)
    : Drawable(s.sortingOrder),
      texture_(std::move(s.texture)),
      size_(s.size),
      color_(s.color),
      visible_(s.visible),
      backdrop_(s.backdrop) {}

void Sprite::WorldCorners(Vec2 (&corners)[4]) const {
  const Transform& t = GetTransform();
  Vec3 scale = t.LossyScale();
  Quat rotation = t.Rotation();
  Vec2 centre = t.Position().XY();
  float hx = size_.x * 0.5f * scale.x, hy = size_.y * 0.5f * scale.y;
  const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  for (int i = 0; i < 4; ++i) corners[i] = centre + rotation.Rotate(Vec3{local[i]}).XY();
}

void Sprite::Draw(Painter& painter) {
  if (!visible_ || color_.a <= 0.0f) return;
  Vec2 world[4];
  WorldCorners(world);
  Vec2 target[4];
  for (int i = 0; i < 4; ++i) target[i] = painter.WorldToTarget(world[i]);
  const Texture* texture = texture_.get();
  if (texture) {
    // The copy of the texture nearest the width it takes on the output.
    float onScreen = Vec2::Distance(target[0], target[1]) * painter.OutputScale();
    texture = &texture->LevelFor(onScreen);
  }
  painter.Quad(texture, target, color_);
}

void Sprite::DrawBeyondScreen(Painter& painter, const ScreenRect& area) {
  if (!backdrop_ || !visible_ || color_.a <= 0.0f) return;
  Vec2 world[4];
  WorldCorners(world);
  // The sprite's box on the target, and each point beyond the screen shown with the texture's
  // pixel at the nearest point of that box: its edges and corners stretched outwards.
  Vec2 lo = painter.WorldToTarget(world[0]), hi = lo;
  for (const Vec2& w : world) {
    const Vec2 t = painter.WorldToTarget(w);
    lo = {std::min(lo.x, t.x), std::min(lo.y, t.y)};
    hi = {std::max(hi.x, t.x), std::max(hi.y, t.y)};
  }
  if (!(hi.x > lo.x && hi.y > lo.y)) return;
  const Texture* texture =
      texture_ ? &texture_->LevelFor((hi.x - lo.x) * painter.OutputScale()) : nullptr;
  // Texture coordinates kept half a texel in from the edges: the edge pixels themselves, on
  // every renderer (some wrap at 1).
  const Vec2 half = texture ? Vec2{0.5f / static_cast<float>(std::max(1, texture->Width())),
                                   0.5f / static_cast<float>(std::max(1, texture->Height()))}
                            : Vec2{0.0f, 0.0f};
  auto uv = [&](Vec2 p) {
    const float u = (std::clamp(p.x, lo.x, hi.x) - lo.x) / (hi.x - lo.x);
    const float v = (hi.y - std::clamp(p.y, lo.y, hi.y)) / (hi.y - lo.y);
    return Vec2{std::clamp(u, half.x, 1.0f - half.x), std::clamp(v, half.y, 1.0f - half.y)};
  };
  // Cells split where the box's edges cross, so that each maps its texture linearly.
  const Vec2 size = painter.TargetSize();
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
        const Vec2 uvA = uv({a.x, b.y}), uvB = uv({b.x, a.y});  // top left, bottom right
        painter.Quad(texture, corners, color_, uvA, uvB);
      }
    }
  };
  fill(area.min, {0.0f, area.max.y});
  fill({size.x, area.min.y}, area.max);
  fill({0.0f, area.min.y}, {size.x, 0.0f});
  fill({0.0f, size.y}, {size.x, area.max.y});
}

}  // namespace platform
