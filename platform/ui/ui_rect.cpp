#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/ui/ui.h"

namespace platform {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
}  // namespace

UiPlacement UiRect::PlaceIn(const UiPlacement& parent) const {
  // Where the parent has parts (a window showing more than the screen), anchors are taken in
  // its screen part, or in its safe part for a rect that reaches out; a stretching rect's
  // edge anchored at the parent's edge goes to the parent's own edge.
  const Vec2 lo = parent.localMin, hi = parent.localMax;
  const bool safe = s_.toVisibleScreen;
  const Vec2 partLo = !parent.parts ? lo : safe ? parent.safeMin : parent.screenMin;
  const Vec2 partHi = !parent.parts ? hi : safe ? parent.safeMax : parent.screenMax;
  auto anchorAt = [&](float a, float stretchOther, float l, float h, float pl, float ph) {
    const bool stretches = a != stretchOther;
    if (stretches && !safe && a <= 0.0f) return l;
    if (stretches && !safe && a >= 1.0f) return h;
    return pl + a * (ph - pl);
  };
  Vec2 anchorMin{anchorAt(s_.anchorMin.x, s_.anchorMax.x, lo.x, hi.x, partLo.x, partHi.x),
                 anchorAt(s_.anchorMin.y, s_.anchorMax.y, lo.y, hi.y, partLo.y, partHi.y)};
  Vec2 anchorMax{anchorAt(s_.anchorMax.x, s_.anchorMin.x, lo.x, hi.x, partLo.x, partHi.x),
                 anchorAt(s_.anchorMax.y, s_.anchorMin.y, lo.y, hi.y, partLo.y, partHi.y)};
  Vec2 size = (anchorMax - anchorMin) + s_.size;
  Vec2 pivotAt = anchorMin + Mul(anchorMax - anchorMin, s_.pivot) + s_.anchoredPosition;
  Vec3 scale = LocalScale();
  UiPlacement p;
  p.origin = parent.ToTarget(pivotAt);
  p.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
  p.localMin = -Mul(s_.pivot, size);
  p.localMax = Mul(Vec2{1.0f, 1.0f} - s_.pivot, size);
  p.alpha = parent.alpha * alpha_;
  if (!parent.parts) return p;
  // Along an axis it stretches on, the rect hands its parent's parts on to its children (in
  // its own units); along the others its parts are the rect itself.
  p.parts = true;
  p.screenMin = p.safeMin = p.localMin;
  p.screenMax = p.safeMax = p.localMax;
  auto own = [&](float v, float at, float s) { return (v - at) / s; };
  if (s_.anchorMin.x != s_.anchorMax.x && scale.x > 0.0f) {
    p.screenMin.x = own(parent.screenMin.x, pivotAt.x, scale.x);
    p.screenMax.x = own(parent.screenMax.x, pivotAt.x, scale.x);
    p.safeMin.x = own(parent.safeMin.x, pivotAt.x, scale.x);
    p.safeMax.x = own(parent.safeMax.x, pivotAt.x, scale.x);
  }
  if (s_.anchorMin.y != s_.anchorMax.y && scale.y > 0.0f) {
    p.screenMin.y = own(parent.screenMin.y, pivotAt.y, scale.y);
    p.screenMax.y = own(parent.screenMax.y, pivotAt.y, scale.y);
    p.safeMin.y = own(parent.safeMin.y, pivotAt.y, scale.y);
    p.safeMax.y = own(parent.safeMax.y, pivotAt.y, scale.y);
  }
  // Within a rect that reaches out, everything keeps to the safe part.
  if (safe) {
    p.screenMin = p.safeMin;
    p.screenMax = p.safeMax;
  }
  return p;
}

UiCanvas UiCanvas::Of(Engine& engine) {
  const VisibleScreen& seen = VisibleScreen::Of(engine);
  if (seen.visible == ScreenRect{} && seen.safe == ScreenRect{}) return Screen();
  return Seen(seen.visible, seen.safe);
}

UiRect* UiRect::ParentRect() const {
  for (SceneObject* o = Object().Parent(); o; o = o->Parent()) {
    if (UiRect* r = o->GetComponent<UiRect>()) return r;
  }
  return nullptr;
}

UiPlacement UiRect::Placement(const UiCanvas& canvas) const {
  if (const UiRect* parent = ParentRect()) return PlaceIn(parent->Placement(canvas));
  return PlaceIn(UiPlacement::OfCanvas(canvas));
}

void UiRect::OnCreated() {
  Ui::Of(GetEngine()).rects_.push_back(this);
}

void UiRect::OnDestroyed() {
  Ui& ui = Ui::Of(GetEngine());
  std::erase(ui.rects_, this);
  ui.ForgetRect(this);
}

}  // namespace platform
