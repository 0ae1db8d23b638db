#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/app_identity.h"

namespace platform {

void UiText::Redraw(int pixelSize, int wrapWidth) {
  ++redraws_;
  drawnText_ = s_.text;
  auto drawn = DrawText(s_.text, pixelSize, s_.align, s_.bold, wrapWidth);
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

void UiText::Draw(Painter& painter, const UiPlacement& placement, float pixelsPerUnit,
                  float textScale) {
  if (!IsShown() || placement.alpha <= 0.0f) return;
  const float wanted = s_.fontSize * (s_.keepsSize ? 1.0f : std::max(textScale, 1.0f));
  const int asked = std::max(1, static_cast<int>(std::lround(wanted * pixelsPerUnit)));
  const Vec2 room = placement.localMax - placement.localMin;
  // At its own size a text is drawn as it comes, unless it is to keep within its rect.
  const bool fits = wanted <= s_.fontSize && !s_.wrap;
  if (redraws_ == 0 || s_.text != drawnText_ || asked != askedSize_ ||
      (!fits && !(room == fitRoom_))) {
    askedSize_ = asked;
    fitRoom_ = room;
    // Grown, it keeps within its rect: drawn as it is if it fits, else with its lines broken
    // at spaces if that fits, else as it is but only as large as fits (never below its own
    // size).
    auto drawAt = [&](float size, bool wrap) {
      const int pixels = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
      drawnFontSize_ = size;
      drawnAt_ = static_cast<float>(pixels) / size;
      Redraw(pixels, wrap ? static_cast<int>(room.x * drawnAt_) : 0);
      if (!texture_) return Vec2{};
      return Vec2{texture_->Width() / drawnAt_, texture_->Height() / drawnAt_};
    };
    auto within = [&](Vec2 size) { return size.x <= room.x + 0.5f && size.y <= room.y + 0.5f; };
    const Vec2 whole = drawAt(wanted, false);
    if (!fits && texture_ && !within(whole) && !within(drawAt(wanted, true)) && texture_) {
      const float shrink = std::min({1.0f, room.x / whole.x, room.y / whole.y});
      drawAt(std::max(s_.fontSize, wanted * shrink), false);
    }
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
  painter.Quad(texture_.get(), quad, s_.color.WithAlpha(s_.color.a * placement.alpha));
}

}  // namespace platform
