/*
 * Keeps the black panel's object active from the view's showing until the view turns inactive; the
 * scene must set the panel before either happens.
 */
#include "game/views/loading_view_controller.h"

#include <cassert>

#include "platform/ui/ui_image.h"

namespace Zendrix {

void LoadingViewController::OnShow() {
  assert(blackPanelImg && "LoadingViewController::blackPanelImg is not set");
  blackPanelImg->Object().SetActive(true);
}

void LoadingViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  assert(blackPanelImg && "LoadingViewController::blackPanelImg is not set");
  blackPanelImg->Object().SetActive(false);
}

}  // namespace Zendrix
