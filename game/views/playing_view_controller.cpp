#include "game/views/playing_view_controller.h"

platform::Routine PlayingViewController::CRMovingLevelNumberTxt() {
  ++levelNumberPasses_;
  co_return;
}

void PlayingViewController::ShowNumberOfMovesTxt() {
  ++numberOfMovesShows_;
}

void PlayingViewController::UpdateNumberOfMoves(int moves) {
  shownNumberOfMoves_ = moves;
}
