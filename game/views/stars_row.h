// The stars of a completed level, on the card that shows it complete.
//
// Each time the card shows after a completed level, the row shows "Level N complete" and three
// dim star slots, and the stars the attempt earned fill in one by one, kStarInterval apart,
// each popping from nothing to a little over its size and back, all within the end-game view's
// 0.5 s fade that follows the completion by 0.3 s. After a game over the row stays hidden.
#pragma once

#include <array>

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace platform {
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

class StarsRow : public platform::Component {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// What shows after a completed level (the row's own object stays active).
  platform::SceneObject* content = nullptr;
  /// The filled stars, left to right; each starts at scale 0.
  std::array<platform::UiRect*, 3> filledStars{};
  /// "Level N complete".
  platform::UiText* levelText = nullptr;

  /// Seconds between two stars filling in, and of one star's pop.
  static constexpr float kStarInterval = 0.3f, kStarPopTime = 0.15f;

  /// Stars shown filled so far.
  int FilledCount() const { return filled_; }

  /// Fills `stars` of the slots in, one by one (a routine on the row).
  platform::Routine CRFillingStars(int stars);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void HideStars();
  int filled_ = 0;
};

}  // namespace Zendrix
