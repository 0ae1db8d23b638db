// The playing view: the heads-up display during play. The level number drops in from above,
// rests and drops out below at the start of an attempt; the moves counter reads "Number Of
// Moves: " and the moves left; the hint button comes once a rewarded video can be played and,
// pressed, plays one so that the hint marker shows. A pause button opens the pause view.
//
// When it becomes inactive its elements go back to their hidden places (only y changes).
#pragma once

#include "game/views/view_controller.h"
#include <vector>

#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace platform {
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

class IngameViewController;
class TipViewController;
class TutorialViewController;
struct LevelBuildOutcome;

class PlayingViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  platform::UiRect* levelNumberTxtTrans = nullptr;
  /// Shows the level number alone.
  platform::UiText* levelNumberTxt = nullptr;
  platform::UiRect* numberOfMovesTxtTrans = nullptr;
  /// Shows "Number Of Moves: " and the count.
  platform::UiText* numberOfMovesTxt = nullptr;
  /// The goal under the moves: how many reflect objects this shot must still fade.
  platform::UiRect* goalTxtTrans = nullptr;
  platform::UiText* goalTxt = nullptr;
  /// The goal's face, in parts: their colour tells a goal met.
  std::vector<platform::UiImage*> goalFaces;
  /// "Score: " and the run's score, in the bottom left corner.
  platform::UiRect* scoreTxtTrans = nullptr;
  platform::UiText* scoreTxt = nullptr;
  /// The goal's face while the goal is still ahead, and once it is met.
  platform::Rgba goalAheadColor{0.19f, 0.21f, 0.30f, 1.0f};
  platform::Rgba goalMetColor{0.09f, 0.42f, 0.22f, 1.0f};
  /// The hint button; its scene object is shown and hidden.
  platform::UiRect* hintBtnTrans = nullptr;
  /// The container, for the pause button.
  IngameViewController* ingameView = nullptr;
  /// The first level's lesson and the tips of new kinds of object, shown as the level stands.
  TutorialViewController* tutorialView = nullptr;
  TipViewController* tipView = nullptr;

  /// Anchored y of the elements: resting and hidden.
  static constexpr float kLevelNumberRestY = 0.0f, kLevelNumberHiddenY = 1000.0f,
                         kLevelNumberGoneY = -1000.0f;
  static constexpr float kTopRestY = -5.0f, kTopHiddenY = 100.0f;
  /// Anchored y of the goal (under the moves), and of the score from the bottom edge.
  static constexpr float kGoalRestY = -91.0f, kScoreRestY = 24.0f, kScoreHiddenY = -100.0f;

  /// Hides the hint button, writes the number of the level being built and starts the
  /// hint-button watch.
  void OnShow() override;
  /// Starts CRMovingLevelNumberTxt on this view.
  void ShowLevelNumberTxt();
  /// The level number's pass across the screen; start it on this view.
  platform::Routine CRMovingLevelNumberTxt();
  /// Slides the moves text into its place.
  void ShowNumberOfMovesTxt();
  /// Writes "Number Of Moves: " and `moves`.
  void UpdateNumberOfMoves(int moves);
  /// Writes the goal: "Fade N more to clear", or "Goal met!" in its own colour at 0.
  void UpdateGoal(int toFade);
  /// Writes "Score: " and `score`.
  void UpdateScore(int score);
  /// The goal as last written: reflect objects still to fade, or -1 before the level stands.
  int ShownGoal() const { return shownGoal_; }
  /// 2 s after the showing, then every 0.5 s: shows the hint button once a video is ready.
  platform::Routine CRCheckingAndEnableHintBtn();
  /// The hint button: the button goes out of sight and a rewarded video plays.
  void HintBtn();
  /// The pause button: opens the pause view.
  void PauseBtn();

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  /// Follows the attempt: the goal at each hit, the score as it grows.
  void OnFrame() override;

 private:
  /// The level stands: the tutorial, or a tip, when one is due.
  void OnLevelBuilt(const LevelBuildOutcome& outcome);

  platform::Subscription levelBuilt_;
  int shownGoal_ = -1;
  int shownScore_ = -1;
};

}  // namespace Zendrix
