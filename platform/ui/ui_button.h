// Buttons: a rect of the interface that the pointer clicks.
//
// A button needs a UiRect on its object (the area that takes the press). A press on it selects
// it; releasing the pointer over it clicks it and runs the handler. A button that is not
// interactable still takes the press (it is what lies under the pointer) but selects nothing
// and never clicks. A button that becomes inactive or is destroyed stops being selected.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/scene_object.h"

namespace platform {

class UiButton : public Component {
 public:
  UiButton() = default;
  explicit UiButton(std::function<void()> onClick) : onClick_(std::move(onClick)) {}

  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  /// False for a button with no handler: a backdrop that only takes the presses under it.
  bool HasOnClick() const { return static_cast<bool>(onClick_); }
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Runs the handler, as a click does.
  void Click();

 protected:
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  std::function<void()> onClick_;
  bool interactable_ = true;
};

}  // namespace platform
