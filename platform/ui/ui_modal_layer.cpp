/*
 * Registers each layer with the engine's Ui for as long as it exists, and works out whether it is
 * open from its children on every call, so no flag can go stale.
 */
#include "platform/ui/ui_modal_layer.h"

#include <algorithm>
#include <cassert>

#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace platform {

bool UiModalLayer::IsOpen() const {
  if (!IsActive()) return false;
  const auto& children = GetTransform().Children();
  return std::any_of(children.begin(), children.end(),
                     [](const Transform* c) { return c->Object().ActiveSelf(); });
}

void UiModalLayer::OnCreated() {
  // Read only by the assert, which vanishes when NDEBUG is defined.
  [[maybe_unused]] UiRect* rect = Object().GetComponent<UiRect>();
  assert(rect && !rect->ParentRect() &&
         "UiModalLayer: put it on an object with a UiRect that has no rect above it");
  Ui::Of(GetEngine()).modalLayers_.push_back(this);
}

void UiModalLayer::OnDestroyed() {
  std::erase(Ui::Of(GetEngine()).modalLayers_, this);
}

}  // namespace platform
