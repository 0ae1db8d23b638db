// The playing view: the level number, the moves counter and the hint button during play.
//
// For now a face without drawing: it keeps what it was asked to do, so the game's flow can be
// followed and tested before the interface exists.
#pragma once

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

class PlayingViewController : public platform::Component {
 public:
  /// The level number's pass across the screen; start it on this view.
  platform::Routine CRMovingLevelNumberTxt();
  /// Slides the moves text into view.
  void ShowNumberOfMovesTxt();
  /// Writes the number of moves left into the moves text.
  void UpdateNumberOfMoves(int moves);

  /// How many level-number passes have started.
  int LevelNumberPasses() const { return levelNumberPasses_; }
  /// How many times the moves text was asked to slide in.
  int NumberOfMovesShows() const { return numberOfMovesShows_; }
  /// The last number of moves written (0 before the first).
  int ShownNumberOfMoves() const { return shownNumberOfMoves_; }

 private:
  int levelNumberPasses_ = 0;
  int numberOfMovesShows_ = 0;
  int shownNumberOfMoves_ = 0;
};
