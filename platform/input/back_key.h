// The back key: Escape on a keyboard, the back button of a phone.
//
// The window (or a replay) presses it; one component of the game takes each press in its
// per-frame step and decides what it means (close what is open, pause, leave). A press that
// nobody takes in the frame it came in is left to the window, which closes, as a phone leaves
// an app that does not handle its back button. The game may also ask to quit outright.
//
//   if (BackKey::Of(engine).TakePress()) OpenPauseView();
#pragma once

#include "platform/core/engine.h"

namespace platform {

class BackKey {
 public:
  /// One per engine, made on first use.
  static BackKey& Of(Engine& engine) { return engine.Service<BackKey>(); }

  /// A press, from the window or a replay; taken during the next frame.
  void Press() { ++waiting_; }
  /// Takes one waiting press; false when there is none.
  bool TakePress() {
    if (waiting_ == 0) return false;
    --waiting_;
    return true;
  }
  /// Presses not taken yet.
  int Waiting() const { return waiting_; }

  /// The game asks to end the run (the back key on the home screen).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  int waiting_ = 0;
  bool quitRequested_ = false;
};

}  // namespace platform
