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
  Vec2 span = parent.localMax - parent.localMin;
  Vec2 anchorMin = parent.localMin + Mul(s_.anchorMin, span);
  Vec2 anchorMax = parent.localMin + Mul(s_.anchorMax, span);
  Vec2 size = (anchorMax - anchorMin) + s_.size;
  Vec2 pivotAt = anchorMin + Mul(anchorMax - anchorMin, s_.pivot) + s_.anchoredPosition;
  Vec3 scale = LocalScale();
  UiPlacement p;
  p.origin = parent.ToTarget(pivotAt);
  p.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
  p.localMin = -Mul(s_.pivot, size);
  p.localMax = Mul(Vec2{1.0f, 1.0f} - s_.pivot, size);
  p.alpha = parent.alpha * alpha_;
  return p;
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
