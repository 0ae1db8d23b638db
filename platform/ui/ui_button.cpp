#include "platform/ui/ui_button.h"

#include "platform/ui/ui.h"

namespace platform {

void UiButton::Click() {
  if (!onClick_) return;
  // The handler may replace itself (or destroy this button, whose memory lives to the frame's end).
  auto handler = onClick_;
  handler();
}

void UiButton::OnDeactivated() {
  Ui::Of(GetEngine()).Forget(this);
}

void UiButton::OnDestroyed() {
  Ui::Of(GetEngine()).Forget(this);
}

}  // namespace platform
