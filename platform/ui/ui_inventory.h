// What the interface shows and where, for checks that look at it from outside: every text on
// screen with its rect, its size and its colour, and every button a finger can press with the
// area that takes the press.
//
// Positions are on the canvas of the logical screen (reference pixels, y up, 720 × 1280). A
// text's drawn box is where its last drawing put its pixels, so draw the frame first (a
// picture of it) when the box matters.
//
//   RenderDetached(engine, 720, 1280, background);
//   for (const ShownText& t : ShownTexts(engine)) { ... t.drawnMin, t.fontSize ... }
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace platform {

class Texture;
class UiButton;
class UiText;

/// A text the interface draws now.
struct ShownText {
  const UiText* text = nullptr;
  /// Its object's names from the root down, "IngameView/PauseView/Panel/Title".
  std::string path;
  /// Its rect on the canvas.
  Vec2 rectMin, rectMax;
  /// The box its pixels were last drawn in, on the canvas (empty before the first drawing).
  Vec2 drawnMin, drawnMax;
  /// The font's size on the canvas as last drawn (its own, or larger with a text scale) times
  /// the scales above it.
  float fontSize = 0.0f;
  /// Its own size on the canvas, before any text scale.
  float ownSize = 0.0f;
  /// Its colour as drawn: its alpha times the opacity of the rects it hangs in.
  Rgba color;
  bool bold = false;
  /// A shadow or ornament of another text (see UiText's settings).
  bool decoration = false;
  /// Drawn at its own size whatever the text scale (an advert's).
  bool keepsSize = false;
  /// Drawn under an open modal layer: the game behind a sheet, a pause or an advert, which
  /// takes no input then and is not there to be read.
  bool belowOpenModal = false;
};

/// A button that a press could reach now.
struct PressableButton {
  const UiButton* button = nullptr;
  std::string path;
  /// The box round the area that takes its press, on the canvas (to the interface's hit test's
  /// 4 reference pixels): its rect less what lies over it.
  Vec2 min, max;
};

/// Every text that is drawn now (active, with a text, a size and some alpha), in drawing order.
std::vector<ShownText> ShownTexts(Engine& engine);
/// Every button with a handler that a press could reach now (some of its rect is the topmost
/// button there, on an open modal layer while one is open), in drawing order. Backdrops
/// (buttons with no handler) are left out.
std::vector<PressableButton> PressableButtons(Engine& engine);
/// The names of `object` and its parents from the root down, joined by '/'.
std::string ObjectPath(const SceneObject& object);

}  // namespace platform
