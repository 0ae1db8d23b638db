// The in-game view: the container of the playing, revive and end-game views.
//
// For now a face that only leads to the playing view.
#pragma once

#include <cassert>

#include "game/views/playing_view_controller.h"
#include "game/views/view_controller.h"

class IngameViewController : public ViewController {
 public:
  /// The playing view; set by the scene.
  PlayingViewController* playingViewControl = nullptr;

  /// The playing view (the scene must set it).
  PlayingViewController& PlayingViewControl() const {
    assert(playingViewControl && "IngameViewController::playingViewControl is not set");
    return *playingViewControl;
  }
};
