// The playing view: the heads-up display during play. The level number drops in from above,
// rests and drops out below at the start of an attempt; the moves counter reads "Number Of
// Moves: " and the moves left; the hint button comes once a rewarded video can be played and,
// pressed, plays one so that the hint marker shows. A pause button opens the pause view.
//
// When it becomes inactive its elements go back to their hidden places (only y changes).
#pragma once

#include "game/views/view_controller.h"
#include "platform/core/routine.h"

namespace platform {
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

class IngameViewController;

class PlayingViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  platform::UiRect* levelNumberTxtTrans = nullptr;
  /// Shows the level number alone.
  platform::UiText* levelNumberTxt = nullptr;
  platform::UiRect* numberOfMovesTxtTrans = nullptr;
  /// Shows "Number Of Moves: " and the count.
  platform::UiText* numberOfMovesTxt = nullptr;
  /// The hint button; its scene object is shown and hidden.
  platform::UiRect* hintBtnTrans = nullptr;
  /// The container, for the pause button.
  IngameViewController* ingameView = nullptr;

  /// Anchored y of the elements: resting and hidden.
  static constexpr float kLevelNumberRestY = 0.0f, kLevelNumberHiddenY = 1000.0f,
                         kLevelNumberGoneY = -1000.0f;
  static constexpr float kTopRestY = -5.0f, kTopHiddenY = 100.0f;

  /// Hides the hint button, writes the saved level and starts the hint-button watch.
  void OnShow() override;
  /// Starts CRMovingLevelNumberTxt on this view.
  void ShowLevelNumberTxt();
  /// The level number's pass across the screen; start it on this view.
  platform::Routine CRMovingLevelNumberTxt();
  /// Slides the moves text into its place.
  void ShowNumberOfMovesTxt();
  /// Writes "Number Of Moves: " and `moves`.
  void UpdateNumberOfMoves(int moves);
  /// 2 s after the showing, then every 0.5 s: shows the hint button once a video is ready.
  platform::Routine CRCheckingAndEnableHintBtn();
  /// The hint button: the button goes out of sight and a rewarded video plays.
  void HintBtn();
  /// The pause button: opens the pause view.
  void PauseBtn();

 protected:
  void OnDeactivated() override;
};

}  // namespace Zendrix
