/*
 * Turns a sprite's size and its object's transform into four world corners, which both drawing
 * paths map through the painter into target coordinates. Draw passes on the quad itself, while
 * DrawBeyondScreen reduces it to upright bounds.
 */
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
  // Scaling comes before turning, so a stretch follows the sprite's own axes. Corners 0 and 1 must
  // stay one horizontal edge, as Draw measures the width between them.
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
    // With copies 256, 128 and 64 wide, 100 output pixels pick the 128 one.
    texture = &texture->LevelFor(onScreen);
  }
  painter.Quad(texture, target, color_);
}

void Sprite::DrawBeyondScreen(Painter& painter, const ScreenRect& area) {
  if (!backdrop_ || !visible_ || color_.a <= 0.0f) return;
  Vec2 world[4];
  WorldCorners(world);
  // Min and max keep lo below hi even when a negative scale mirrors the corners; the bounds match
  // the sprite exactly only while it is unturned.
  Vec2 lo = painter.WorldToTarget(world[0]), hi = lo;
  for (const Vec2& w : world) {
    const Vec2 t = painter.WorldToTarget(w);
    lo = {std::min(lo.x, t.x), std::min(lo.y, t.y)};
    hi = {std::max(hi.x, t.x), std::max(hi.y, t.y)};
  }
  const Texture* texture =
      texture_ ? &texture_->LevelFor((hi.x - lo.x) * painter.OutputScale()) : nullptr;
  DrawEdgesOutwards(painter, texture, lo, hi, area, color_);
}

}  // namespace platform
