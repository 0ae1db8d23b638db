#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/app_identity.h"

namespace platform {

void UiText::Redraw(int pixelSize) {
  ++redraws_;
  drawnText_ = s_.text;
  drawnSize_ = pixelSize;
  auto drawn = DrawText(s_.text, pixelSize, s_.align, s_.bold);
  if (!drawn) {
    if (!failed_) PrintNote("%s", drawn.Error().c_str());
    failed_ = true;
    texture_.reset();
    return;
  }
  failed_ = false;
  TextPixels& px = drawn.Value();
  if (px.width == 0 || px.height == 0) {
    texture_.reset();
  } else if (texture_) {
    texture_->SetPixels(px.width, px.height, std::move(px.rgba));
  } else {
    texture_ = Texture::FromPixels(px.width, px.height, std::move(px.rgba));
  }
}

void UiText::Draw(Painter& painter, const UiPlacement& placement, float pixelsPerUnit) {
  if (!IsShown()) return;
  const int pixelSize = PixelSizeAt(pixelsPerUnit);
  if (redraws_ == 0 || s_.text != drawnText_ || pixelSize != drawnSize_) {
    Redraw(pixelSize);
    drawnAt_ = static_cast<float>(pixelSize) / s_.fontSize;
  }
  drawnMin_ = drawnMax_ = {};
  if (!texture_) return;

  // The texture's size in the rect's own units, placed by the alignment.
  float w = texture_->Width() / drawnAt_, h = texture_->Height() / drawnAt_;
  const Vec2 lo = placement.localMin, hi = placement.localMax;
  float x = s_.align == TextAlign::kLeft    ? lo.x
            : s_.align == TextAlign::kRight ? hi.x - w
                                            : (lo.x + hi.x - w) * 0.5f;
  float y = s_.verticalAlign == VerticalAlign::kBottom ? lo.y
            : s_.verticalAlign == VerticalAlign::kTop  ? hi.y - h
                                                       : (lo.y + hi.y - h) * 0.5f;
  drawnMin_ = {x, y};
  drawnMax_ = {x + w, y + h};
  Vec2 corner = placement.ToTarget({x, y});
  Vec2 size{w * placement.scale.x, h * placement.scale.y};
  // Drawn texel for pixel (no scale on the way), it starts on a whole output pixel, so the
  // glyphs are not smeared across two.
  float out = painter.OutputScale();
  if (std::fabs(size.x * out - texture_->Width()) < 0.5f && out > 0.0f) {
    corner = {std::round(corner.x * out) / out, std::round(corner.y * out) / out};
  }
  const Vec2 quad[4] = {corner,
                        {corner.x + size.x, corner.y},
                        {corner.x + size.x, corner.y + size.y},
                        {corner.x, corner.y + size.y}};
  painter.Quad(texture_.get(), quad, s_.color);
}

}  // namespace platform
