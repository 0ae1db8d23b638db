// What every view of the interface shares: a name for the event log, the OnShow that its
// container calls right after activating it, an announcement each time its scene object
// becomes active or inactive in the hierarchy, and the interface's rule that its buttons act
// once (UiView): a click on any of them holds the others until the view stands still again or
// shows anew.
//
// A view that overrides OnActivated or OnDeactivated calls this class's version first, so the
// announcement comes before the view puts its elements away.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_view.h"

namespace platform {
class UiButton;
}

namespace Zendrix {

/// A view was shown or hidden.
struct ViewVisibility {
  /// The view's name: "home", "loading", "ingame", or a sub-view's own.
  std::string name;
  bool shown = false;
};

class ViewController : public platform::UiView {
 public:
  /// The view's name in the event log; set by the scene.
  std::string viewName;
  /// What the back key presses while this view is the frontmost one shown (its own way back:
  /// close, home, resume), under the same rule as a tap; none: the back key does nothing here.
  /// Set by the scene.
  platform::UiButton* backButton = nullptr;

  /// Called by the view's container right after it has activated the view.
  virtual void OnShow() {}

  /// Raised on every view of `engine` whose scene object becomes active or inactive.
  static platform::Event<const ViewVisibility&>& VisibilityChanged(platform::Engine& engine);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
};

}  // namespace Zendrix
