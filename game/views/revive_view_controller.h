// The revive view: the offer to continue a lost attempt for a rewarded video. A panel with a
// draining bar and the seconds left counts down the revive wait time; a pulsing revive button
// plays the video, a close button gives up. When the count runs out, or on close, the game is
// over. The outcome of the video is the ad service's: a finished one continues the attempt.
//
// When it becomes inactive, the panel and the close button go back to scale 0.
#pragma once

#include "game/views/view_controller.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace platform {
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

class ReviveViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// The panel of the bar and the count; scaled in first.
  platform::UiRect* reviveSliderViewTrans = nullptr;
  /// The bar (fill 0..1): full at the showing, empty when the wait time is over.
  platform::UiImage* reviveSliderImg = nullptr;
  /// The seconds left.
  platform::UiText* reviveCountTxt = nullptr;
  /// The revive button; scaled in, then pulses.
  platform::UiRect* reviveBtnTrans = nullptr;
  /// The close button; scaled in last.
  platform::UiRect* closeReviveViewBtnTrans = nullptr;

  /// Fills the bar, writes the wait time and starts the entrance.
  void OnShow() override;
  /// Panel at once, revive button (and the countdown, bar and pulse) at 0.5 s, close at 1.5 s.
  platform::Routine CROnShow();
  /// One second a step while the offer lasts; game over when it reaches 0.
  platform::Routine CRReviveCountDown();
  /// The bar drains over the wait time while the offer lasts.
  platform::Routine CRFillingReviveSlider();
  /// The revive button grows to 1.15 and back, 0.6 s a pulse, while the view shows.
  platform::Routine CRScaleReviveButton();
  /// Asks for the rewarded video; the countdown goes on.
  void ReviveBtn();
  /// Gives up: game over.
  void CloseReviveViewBtn();

 protected:
  void OnDeactivated() override;

 private:
  void WriteCount(float seconds);

  // The countdown's state.
  float t = 0.0f;
  float decreaseAmount = 1.0f;
  // The bar's state.
  float barT = 0.0f;
  float fillingTime = 0.0f;
  // The pulse's state.
  float time = 0.3f;
  float pulseT = 0.0f;
  platform::Vec2 startScale{1.0f, 1.0f};
  platform::Vec2 endScale = platform::Vec2{1.0f, 1.0f} * 1.15f;
};

}  // namespace Zendrix
