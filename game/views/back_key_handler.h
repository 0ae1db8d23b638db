// What the back key (Escape, a phone's back button) does, wherever the game is: it closes a
// full-screen advert (once its close is offered) or the share sheet; otherwise it presses the
// back button of the frontmost view shown (the level select's close, the pause button during
// play, resume on the pause view, home after a game over or the last level), as a tap on it
// would, so it acts once and not while the view comes or goes. On the home screen it quits; on a
// view without a back button (the loading screen, the fade after a completed level) it does
// nothing.
#pragma once

#include <functional>

#include "platform/core/scene_object.h"

namespace platform {
class SimulatedAdNetwork;
}

namespace Zendrix {

class ViewController;

class BackKeyHandler : public platform::Component {
 public:
  /// The ad network whose adverts it closes; may be none.
  platform::SimulatedAdNetwork* adNetwork = nullptr;
  /// Closes the share sheet if it is open, and says whether it was.
  std::function<bool()> closeShareSheet;

  /// The frontmost view shown: the last one the interface draws; nullptr when none shows.
  static ViewController* FrontmostView(platform::Engine& engine);

 protected:
  void OnFrame() override;
};

}  // namespace Zendrix
