// The end-game view: closes a level attempt. After a completed level it shows no button: a
// black panel fades in and the next level loads by itself, through "Loading". After a game
// over the panel dims the screen, "Out of moves" grows in, and share, replay and home slide
// up one after the other.
//
// When it becomes inactive everything goes back to hidden (panel clear, buttons below the
// screen, message at scale 0).
#pragma once

#include "game/views/view_controller.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace platform {
class UiImage;
class UiRect;
}  // namespace platform

namespace Zendrix {

class EndGameViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// The panel over the view; only its alpha changes.
  platform::UiImage* blackPanelImg = nullptr;
  platform::UiRect* replayBtnTrans = nullptr;
  platform::UiRect* shareBtnTrans = nullptr;
  platform::UiRect* homeBtnTrans = nullptr;
  /// The out-of-moves message.
  platform::UiRect* outOfMovesText = nullptr;

  /// Anchored y of the buttons, shown and hidden.
  static constexpr float kButtonShownY = 150.0f, kButtonHiddenY = -150.0f;

  /// The completed-level or the game-over presentation, by the state at this moment.
  void OnShow() override;
  /// Fades the panel in over 0.5 s (EaseInQuad), then loads "Ingame" through "Loading".
  platform::Routine CRFadingBlackPanel();
  /// Slides share, replay and home up, 0.15 s apart.
  platform::Routine CRShowButtons();
  /// Shares the last screenshot through the share sheet.
  void ShareBtn();
  /// The same level again, through "Loading".
  void ReplayBtn();
  /// The home screen, through "Loading".
  void HomeBtn();

 protected:
  void OnDeactivated() override;

 private:
  // The fade's state.
  float t = 0.0f;
  float fadingTime = 0.5f;
  platform::Rgba startColor{};
  platform::Rgba endColor{};
};

}  // namespace Zendrix
