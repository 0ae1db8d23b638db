/*
 * Keeps the spent mark in the engine's Ui rather than in the view, clearing it on activation,
 * deactivation and destruction.
 */
#include "platform/ui/ui_view.h"

#include "platform/ui/ui.h"

namespace platform {

bool UiView::IsSpent() const {
  return Ui::Of(GetEngine()).IsSpent(this);
}

void UiView::OnActivated() {
  leaving_ = false;
  Ui::Of(GetEngine()).ForgetSpent(this);
}

void UiView::OnDeactivated() {
  Ui::Of(GetEngine()).ForgetSpent(this);
}

void UiView::OnDestroyed() {
  Ui::Of(GetEngine()).ForgetSpent(this);
}

}  // namespace platform
