// Texts of the interface: a line (or lines) of text placed in its rect by its alignment.
//
// The font size is in reference pixels. The text is drawn into a white texture the first time
// it is drawn, at the size it takes on the output (so it stays sharp in any window), and again
// only when the text, the size or that output size changes; the colour tints it and changes
// nothing else. Text that overflows its rect is drawn all the same.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class UiText : public Component {
 public:
  enum class VerticalAlign { kTop, kMiddle, kBottom };

  struct Settings {
    std::string text{};
    /// Reference pixels.
    float fontSize = 36.0f;
    Rgba color{};
    TextAlign align = TextAlign::kCenter;
    VerticalAlign verticalAlign = VerticalAlign::kMiddle;
    /// The font's bold face.
    bool bold = false;
    /// Drawn for the look only (another text's shadow): it carries nothing to read, and what
    /// checks the texts' legibility counts it as part of what lies behind them.
    bool decoration = false;
    /// Drawn at its own size whatever the player's text size: an advert's text, which comes
    /// from its network as it is.
    bool keepsSize = false;
    /// Breaks its lines at spaces where it is wider than its rect, at any text size (a grown
    /// text does so anyway).
    bool wrap = false;
  };

  UiText() : UiText(Settings{}) {}
  explicit UiText(Settings settings) : s_(std::move(settings)) {}

  const std::string& Text() const { return s_.text; }
  /// Copies into the text's own storage, so a text of the same length or shorter allocates nothing.
  void SetText(std::string_view text) { s_.text.assign(text); }
  float FontSize() const { return s_.fontSize; }
  void SetFontSize(float size) { s_.fontSize = size; }
  Rgba Color() const { return s_.color; }
  void SetColor(Rgba color) { s_.color = color; }
  TextAlign Align() const { return s_.align; }
  void SetAlign(TextAlign align) { s_.align = align; }
  bool IsBold() const { return s_.bold; }
  bool IsDecoration() const { return s_.decoration; }
  bool KeepsSize() const { return s_.keepsSize; }
  bool Wraps() const { return s_.wrap; }
  void SetWrap(bool wrap) { s_.wrap = wrap; }
  VerticalAlign GetVerticalAlign() const { return s_.verticalAlign; }
  void SetVerticalAlign(VerticalAlign align) { s_.verticalAlign = align; }

  /// The font's size in output pixels where one reference pixel is `pixelsPerUnit` of them.
  int PixelSizeAt(float pixelsPerUnit) const {
    return std::max(1, static_cast<int>(std::lround(s_.fontSize * pixelsPerUnit)));
  }
  /// Whether Draw would show anything.
  bool IsShown() const { return !s_.text.empty() && s_.color.a > 0.0f && s_.fontSize > 0.0f; }

  /// Draws the text in the rect placed at `placement`; `pixelsPerUnit` is the output pixels
  /// of one reference pixel (the canvas's scale times the backend's). A `textScale` above 1
  /// (the player's larger text) draws it that much larger, but no larger than its rect holds,
  /// and never smaller than its own size.
  void Draw(Painter& painter, const UiPlacement& placement, float pixelsPerUnit,
            float textScale = 1.0f);
  /// How many times the text has been drawn into its texture.
  int RedrawCount() const { return redraws_; }
  /// The texture the text was last drawn from (white, coverage in alpha), or nullptr.
  const Texture* DrawnTexture() const { return texture_.get(); }
  /// Where the last drawing put that texture, in the rect's own units from its pivot (see
  /// UiPlacement): its lower left and upper right corners. Both zero before any drawing.
  Vec2 DrawnMin() const { return drawnMin_; }
  Vec2 DrawnMax() const { return drawnMax_; }
  /// The size it was last drawn at, reference pixels (its own size, or larger); 0 before.
  float DrawnFontSize() const { return drawnFontSize_; }

 private:
  void Redraw(int pixelSize, int wrapWidth = 0);

  Settings s_;
  TexturePtr texture_;
  std::string drawnText_;
  float drawnAt_ = 0.0f;  // output pixels per reference pixel when drawn
  Vec2 drawnMin_{}, drawnMax_{};
  float drawnFontSize_ = 0.0f;
  int askedSize_ = 0;    // the pixel size asked for before it was fitted to its rect
  Vec2 fitRoom_{};       // the rect it was fitted to
  bool failed_ = false;  // the last redraw failed (reported once)
  int redraws_ = 0;
};

}  // namespace platform
