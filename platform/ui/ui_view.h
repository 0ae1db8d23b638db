// A view: a part of the interface whose buttons act as one.
//
// Put one on the object at the top of a screen, a panel or a sheet; every button below it (up to
// the next view) belongs to it. When one of its buttons acts, the view is spent: none of its
// buttons takes a press until the view stands still again (see Ui for when that is), or, for a
// view that leaves, until it is shown again. A view on its way out says so with BeginExit; its
// buttons then take no press until it is next activated. A button with no view above it is a
// view of its own.
//
//   view.AddComponent<UiView>();           // or a component of the view derived from it
//   play.AddComponent<UiButton>(...);      // under it: acts once per showing
#pragma once

#include "platform/core/scene_object.h"

namespace platform {

class UiView : public Component {
 public:
  /// The view will be replaced: none of its buttons takes a press until it is activated again.
  void BeginExit() { leaving_ = true; }
  /// True from BeginExit until the view is next activated.
  bool IsLeaving() const { return leaving_; }
  /// True from a click on one of its buttons until the view stands still again.
  bool IsSpent() const;

 protected:
  /// Every showing starts afresh: not spent, not leaving. A view that overrides it calls it.
  void OnActivated() override;
  /// A view put away is no longer spent. A view that overrides it calls it.
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  bool leaving_ = false;
};

}  // namespace platform
