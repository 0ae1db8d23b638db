// What the back key (Escape, a phone's back button) does, wherever the game is: it closes a
// full-screen advert (once its close is offered) or the share sheet; during an attempt it
// opens the pause view, or resumes from it; on the home screen it quits. On the loading screen
// it does nothing.
#pragma once

#include <functional>

#include "platform/core/scene_object.h"

namespace platform {
class SimulatedAdNetwork;
}

namespace Zendrix {

class ViewManager;

class BackKeyHandler : public platform::Component {
 public:
  /// The ad network whose adverts it closes; may be none.
  platform::SimulatedAdNetwork* adNetwork = nullptr;
  /// Closes the share sheet if it is open, and says whether it was.
  std::function<bool()> closeShareSheet;
  /// Closes the level select if it is open, and says whether it was.
  std::function<bool()> closeLevelSelect;
  /// Closes the settings panel if it is open, and says whether it was.
  std::function<bool()> closeSettings;

 protected:
  void OnFrame() override;
};

}  // namespace Zendrix
