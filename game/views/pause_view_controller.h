// The pause view: opened from the pause button or the back key during an attempt, on the
// modal layer over every view. While it is open game time stands still (every routine, the
// ball in flight, the revive countdown) and it takes every press. Resume closes it; restart
// plays the level again and home goes to the home screen, both through "Loading".
#pragma once

#include "game/views/view_controller.h"
#include "platform/core/time_freeze.h"

namespace Zendrix {

class PauseViewController : public ViewController {
 public:
  /// Shows the view and freezes game time.
  void Open();
  /// Hides the view and lets game time go on; nothing when it is closed.
  void Close();
  bool IsOpen() const { return freeze_.IsHeld(); }

  // --- button handlers: each plays the click first ---------------------------------
  void ResumeBtn();
  /// The same level again, through "Loading".
  void RestartBtn();
  /// The home screen, through "Loading".
  void HomeBtn();

 protected:
  void OnDeactivated() override;

 private:
  platform::TimeFreeze::Hold freeze_;
};

}  // namespace Zendrix
