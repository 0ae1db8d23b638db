// The two messages that end an attempt before it starts, in place of the playing view:
//  - a level that cannot be built: "This level could not be loaded", the first line of the
//    reason, and a home button;
//  - after the last level: "You finished every level", with home and "Play again from level
//    1" (the only way the saved level goes back to 1).
#pragma once

#include <string>

#include "game/views/view_controller.h"

namespace platform {
class UiText;
}  // namespace platform

namespace Zendrix {

class LevelFailedViewController : public ViewController {
 public:
  /// Shows the reason; set by the scene.
  platform::UiText* reasonTxt = nullptr;

  /// Writes which level failed and the first line of why.
  void Show(int level, const std::string& reason);
  /// The home screen, through "Loading".
  void HomeBtn();
};

class LevelsFinishedViewController : public ViewController {
 public:
  /// Sets the saved level back to 1 and plays it, through "Loading".
  void PlayAgainBtn();
  /// The home screen, through "Loading".
  void HomeBtn();
};

}  // namespace Zendrix
