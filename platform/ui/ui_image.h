// Images of the interface: a rect filled with a colour, or with a texture tinted by it, of
// which a share may be shown (a bar that drains, a dial that runs round).
//
// Fill methods: horizontal fills from the left edge (from the right when reversed), vertical
// from the bottom (the top), radial clockwise from the top (anticlockwise). The fill amount is
// 0..1; with no fill method the whole rect shows.
#pragma once

#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class UiImage : public Component {
 public:
  enum class FillMethod { kNone, kHorizontal, kVertical, kRadial };

  struct Settings {
    Rgba color{};
    /// nullptr fills the rect with the plain colour.
    TexturePtr texture{};
    FillMethod fillMethod = FillMethod::kNone;
    float fillAmount = 1.0f;
    /// Fill from the other end (right, top, or anticlockwise).
    bool fillReversed = false;
  };

  UiImage() : UiImage(Settings{}) {}
  explicit UiImage(Settings settings);

  Rgba Color() const { return s_.color; }
  void SetColor(Rgba color) { s_.color = color; }
  const TexturePtr& GetTexture() const { return s_.texture; }
  void SetTexture(TexturePtr texture) { s_.texture = std::move(texture); }
  FillMethod GetFillMethod() const { return s_.fillMethod; }
  void SetFillMethod(FillMethod method) { s_.fillMethod = method; }
  /// 0..1.
  float FillAmount() const { return s_.fillAmount; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount) { s_.fillAmount = Clamp01(amount); }
  bool IsFillReversed() const { return s_.fillReversed; }
  void SetFillReversed(bool reversed) { s_.fillReversed = reversed; }

  /// Draws the image over the rect placed at `placement`.
  void Draw(Painter& painter, const UiPlacement& placement) const;

 private:
  Settings s_;
};

}  // namespace platform
