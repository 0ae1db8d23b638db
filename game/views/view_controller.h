// What every view of the interface shares: a name for the event log, the OnShow that its
// container calls right after activating it, and an announcement each time its scene object
// becomes active or inactive in the hierarchy.
//
// A view that overrides OnActivated or OnDeactivated calls this class's version first, so the
// announcement comes before the view puts its elements away.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

/// A view was shown or hidden.
struct ViewVisibility {
  /// The view's name: "home", "loading", "ingame", or a sub-view's own.
  std::string name;
  bool shown = false;
};

class ViewController : public platform::Component {
 public:
  /// The view's name in the event log; set by the scene.
  std::string viewName;

  /// Called by the view's container right after it has activated the view.
  virtual void OnShow() {}

  /// Raised on every view of `engine` whose scene object becomes active or inactive.
  static platform::Event<const ViewVisibility&>& VisibilityChanged(platform::Engine& engine);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
};

}  // namespace Zendrix
