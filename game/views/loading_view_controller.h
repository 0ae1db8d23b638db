// The loading view: a black panel over everything while the loading scene loads the next one.
#pragma once

#include "game/views/view_controller.h"

namespace platform {
class UiImage;
}

namespace Zendrix {

class LoadingViewController : public ViewController {
 public:
  /// The view's black panel; set by the scene.
  platform::UiImage* blackPanelImg = nullptr;

  /// Shows the black panel.
  void OnShow() override;

 protected:
  /// Hides the black panel.
  void OnDeactivated() override;
};

}  // namespace Zendrix
