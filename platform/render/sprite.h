// Sprites: a texture drawn at its object's world position, turned by its rotation about z and
// stretched by its scale.
//
// A sprite's own size, in world units, is the size of its bounds before any scale (the
// player's ball reads its width as its diameter). The colour tints the texture, or fills the
// bounds when there is none. A hidden sprite is not drawn but keeps everything else.
//
//   auto& ball = object.AddComponent<Sprite>(Sprite::Settings{
//       .texture = ShapeTexture(Shape::kCircle), .size = {0.4f, 0.4f}, .sortingOrder = 5});
#pragma once

#include <utility>

#include "platform/math/math.h"
#include "platform/render/drawable.h"
#include "platform/render/texture.h"

namespace platform {

class Sprite : public Drawable {
 public:
  struct Settings {
    /// nullptr draws a plain rectangle of the colour.
    TexturePtr texture{};
    /// World units, before the object's scale.
    Vec2 size{1.0f, 1.0f};
    Rgba color{};
    int sortingOrder = 0;
    bool visible = true;
    /// The scene's backdrop: unturned, it goes on beyond the screen's edges where a window
    /// of another shape shows more, its edge pixels stretched out to the window's edges.
    bool backdrop = false;
  };

  Sprite() : Sprite(Settings{}) {}
  explicit Sprite(Settings settings);

  const TexturePtr& GetTexture() const { return texture_; }
  void SetTexture(TexturePtr texture) { texture_ = std::move(texture); }
  /// The size of the sprite's own bounds, world units, unscaled.
  Vec2 Size() const { return size_; }
  float Width() const { return size_.x; }
  float Height() const { return size_.y; }
  void SetSize(Vec2 size) { size_ = size; }
  Rgba Color() const { return color_; }
  void SetColor(Rgba color) { color_ = color; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  /// The four corners as drawn, world units, counter-clockwise from the bottom left.
  void WorldCorners(Vec2 (&corners)[4]) const;

  void Draw(Painter& painter) override;
  void DrawBeyondScreen(Painter& painter, const ScreenRect& area) override;

 private:
  TexturePtr texture_;
  Vec2 size_;
  Rgba color_;
  bool visible_;
  bool backdrop_;
};

}  // namespace platform
