/*
 * Tells listeners when a view appears or goes. UiView handles the change first, then the event is
 * raised with the view's name, through one ViewEvents object fetched from the engine.
 */
#include "game/views/view_controller.h"

namespace Zendrix {

namespace {
struct ViewEvents {
  platform::Event<const ViewVisibility&> visibilityChanged;
};
}  // namespace

platform::Event<const ViewVisibility&>& ViewController::VisibilityChanged(
    platform::Engine& engine) {
  return engine.Service<ViewEvents>().visibilityChanged;
}

void ViewController::OnActivated() {
  UiView::OnActivated();
  VisibilityChanged(GetEngine()).Raise({viewName, true});
}

void ViewController::OnDeactivated() {
  UiView::OnDeactivated();
  VisibilityChanged(GetEngine()).Raise({viewName, false});
}

}  // namespace Zendrix
