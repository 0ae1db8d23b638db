// The reward of a completed level: a card "Level N complete" over everything, with the stars
// the attempt earned filling in one by one.
//
// It shows the moment the level is completed and stays through the end-game view's fade and the
// loading screen, over both: it goes once the next screen has come (the next level's number has
// dropped in, or the home screen, or the end of the levels shows) and the stars have stood
// filled for at least kHoldTime. The timeline of the level's end is not changed by it.
#pragma once

#include "game/views/view_controller.h"
#include "platform/core/routine.h"

namespace platform {
class UiRect;
}

namespace Zendrix {

class StarsRow;

class CompleteCardViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// The card itself: scaled in and away.
  platform::UiRect* card = nullptr;
  /// The row of the title and the stars on the card.
  StarsRow* stars = nullptr;

  /// Seconds the filled stars stand, at least, before the card may go.
  static constexpr float kHoldTime = 1.2f;

  /// Shows the card for the level just completed.
  void Show();
  /// The stars are all in, and seconds since.
  bool IsFilled() const { return filled_; }
  float HeldFor() const { return held_; }

 protected:
  void OnFrame() override;
  void OnDeactivated() override;

 private:
  bool NextScreenHasCome() const;
  platform::Routine CRGoing();

  size_t scenesAtShow_ = 0;
  int earned_ = 0;
  bool filled_ = false;
  bool going_ = false;
  float held_ = 0.0f;
};

}  // namespace Zendrix
