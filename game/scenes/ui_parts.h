// Helpers for authoring the interface in code, and the builders of the root's views.
#pragma once

#include <string>

#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/render/shapes.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

class HomeViewController;
class LoadingViewController;

namespace scenes {

/// Anchors that stretch a rect over its whole parent.
inline constexpr platform::UiRect::Settings kStretch{
    .anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .size = {0.0f, 0.0f}};

/// A child of `parent` with a rect.
inline platform::SceneObject& UiChild(platform::SceneObject& parent, std::string name,
                                      const platform::UiRect::Settings& rect) {
  platform::SceneObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<platform::UiRect>(rect);
  return o;
}

/// An image on `o`: a colour, or a texture tinted by it.
inline platform::UiImage& Image(platform::SceneObject& o, platform::Rgba color,
                                platform::TexturePtr texture = {}) {
  return o.AddComponent<platform::UiImage>(
      platform::UiImage::Settings{.color = color, .texture = std::move(texture)});
}

/// A text on `o`, centred in its rect.
inline platform::UiText& Text(platform::SceneObject& o, std::string text, float size,
                              platform::Rgba color, bool bold = false) {
  return o.AddComponent<platform::UiText>(platform::UiText::Settings{
      .text = std::move(text), .fontSize = size, .color = color, .bold = bold});
}

/// A rect of `size` at `position` from its parent's centre.
inline platform::UiRect::Settings At(platform::Vec2 position, platform::Vec2 size) {
  return {.anchoredPosition = position, .size = size};
}

/// A rounded bar of `size` on `o` (its ends are half circles), drawn from three parts, a body
/// and two round ends, so that the ends stay round at any length.
inline void Pill(platform::SceneObject& o, platform::Vec2 size, platform::Rgba color) {
  const float r = size.y * 0.5f;
  Image(UiChild(o, "Body", At({0, 0}, {size.x - size.y, size.y})), color);
  // The circle texture keeps a thin clear margin (4 of its 256 texels a side): grown by it, the
  // ends meet the body's edges exactly.
  const float end = size.y / (1.0f - 8.0f / 256.0f);
  for (float side : {-1.0f, 1.0f}) {
    platform::SceneObject& cap =
        UiChild(o, side < 0 ? "Left" : "Right", At({side * (size.x * 0.5f - r), 0}, {end, end}));
    Image(cap, color, platform::ShapeTexture(platform::Shape::kCircle));
  }
}

/// The home view under `parent`, in its hidden layout, inactive.
HomeViewController& BuildHomeView(platform::SceneObject& parent);
/// The loading view under `parent`, its black panel hidden, inactive.
LoadingViewController& BuildLoadingView(platform::SceneObject& parent);

}  // namespace scenes

}  // namespace Zendrix
