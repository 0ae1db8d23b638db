/*
 * Lists what the interface shows on the logical screen by walking its placed rects, so both lists
 * come out in the order of that walk. Texts are copied out one by one with their boxes and sizes
 * brought to canvas units. Buttons take two passes: candidates are gathered first, then each is
 * tested against those after it, since only later ones can lie over it. The results hold plain
 * pointers to the components, so they must not be used after those are gone.
 */
#include "platform/ui/ui_inventory.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_text.h"

namespace platform {

std::string ObjectPath(const SceneObject& object) {
  std::string path = object.Name();
  for (const SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
  return path;
}

namespace {

// The search starts at the object itself, so a component on the layer's own object counts as on
// the layer.
bool OnModalLayer(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (o->GetComponent<UiModalLayer>()) return true;
  }
  return false;
}

}  // namespace

std::vector<ShownText> ShownTexts(Engine& engine) {
  const bool modal = Ui::Of(engine).IsModalOpen();
  std::vector<ShownText> texts;
  Ui::Of(engine).ForEachPlaced(UiCanvas::Screen(), [&](UiRect& rect, const UiPlacement& placed) {
    const UiText* text = rect.Object().GetComponent<UiText>();
    if (!text || !text->IsShown() || placed.alpha <= 0.0f) return;
    ShownText& t = texts.emplace_back();
    t.text = text;
    t.path = ObjectPath(rect.Object());
    t.rectMin = placed.Min();
    t.rectMax = placed.Max();
    // A text with no drawn width keeps the default empty box rather than one collapsed onto a
    // point of its rect.
    if (text->DrawnMax().x > text->DrawnMin().x) {
      Vec2 a = placed.ToTarget(text->DrawnMin()), b = placed.ToTarget(text->DrawnMax());
      // A negative scale swaps the two ends, so the corners are sorted again for each axis.
      t.drawnMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
      t.drawnMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // Before a first drawing there is no drawn size, and the font's own size stands in. With an
    // own size of 40 drawn at 48 under a scale of 0.5, fontSize is 24 and ownSize 20.
    const float size = text->DrawnFontSize() > 0.0f ? text->DrawnFontSize() : text->FontSize();
    t.fontSize = size * std::abs(placed.scale.y);
    t.ownSize = text->FontSize() * std::abs(placed.scale.y);
    t.color = text->Color().WithAlpha(text->Color().a * placed.alpha);
    t.bold = text->IsBold();
    t.decoration = text->IsDecoration();
    t.keepsSize = text->KeepsSize();
    t.belowOpenModal = modal && !OnModalLayer(rect.Object());
  });
  return texts;
}

std::vector<PressableButton> PressableButtons(Engine& engine) {
  const Ui& ui = Ui::Of(engine);
  const bool modal = ui.IsModalOpen();
  // Every button that takes presses, backdrops too, in drawing order: the last one drawn over
  // a point is the one a press there goes to (see Ui::ButtonAt).
  struct Placed {
    const UiButton* button;
    SceneObject* object;
    Vec2 min, max;
  };
  std::vector<Placed> all;
  ui.ForEachPlaced(UiCanvas::Screen(), [&](UiRect& rect, const UiPlacement& placed) {
    const UiButton* button = rect.Object().GetComponent<UiButton>();
    // While a modal layer is open, buttons off it are dropped here, so they are neither listed nor
    // counted as cover.
    if (!button || (modal && !OnModalLayer(rect.Object()))) return;
    const Vec2 lo = placed.Min(), hi = placed.Max();
    if (hi.x > lo.x && hi.y > lo.y) all.push_back({button, &rect.Object(), lo, hi});
  });
  // Each button's rect less the rects drawn over it, sampled every few reference pixels.
  constexpr float kStep = 4.0f;
  std::vector<PressableButton> pressable;
  for (size_t i = 0; i < all.size(); ++i) {
    const Placed& b = all[i];
    // Backdrops are skipped only as results; they stay in the list because they still cover the
    // buttons drawn before them.
    if (!b.button->HasOnClick()) continue;
    std::vector<const Placed*> over;
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Placed& c = all[j];
      if (c.min.x < b.max.x && b.min.x < c.max.x && c.min.y < b.max.y && b.min.y < c.max.y)
        over.push_back(&c);
    }
    // The box starts inside out, so the first free sample sets it, and with no free sample it
    // stays that way and the button is dropped below.
    Vec2 lo{b.max}, hi{b.min};
    for (float y = b.min.y + kStep * 0.5f; y < b.max.y; y += kStep) {
      for (float x = b.min.x + kStep * 0.5f; x < b.max.x; x += kStep) {
        bool covered = false;
        for (const Placed* c : over) {
          if (x >= c->min.x && x <= c->max.x && y >= c->min.y && y <= c->max.y) covered = true;
        }
        if (covered) continue;
        // A sample stands for the 4-unit cell round it. If a button from 0 to 100 is covered up to
        // 40, the first free sample is at 42 and the box starts at 40. Cover across the middle
        // alone leaves the box whole.
        lo = {std::min(lo.x, x - kStep * 0.5f), std::min(lo.y, y - kStep * 0.5f)};
        hi = {std::max(hi.x, x + kStep * 0.5f), std::max(hi.y, y + kStep * 0.5f)};
      }
    }
    if (hi.x <= lo.x) continue;
    // The last cell can stick out past the button, so the box is cut back to its rect: a width of
    // 103 has a sample at 102 whose cell ends at 104.
    pressable.push_back({b.button,
                         ObjectPath(*b.object),
                         {std::max(lo.x, b.min.x), std::max(lo.y, b.min.y)},
                         {std::min(hi.x, b.max.x), std::min(hi.y, b.max.y)}});
  }
  return pressable;
}

}  // namespace platform
