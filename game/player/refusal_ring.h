// The refusal at the finger: a red ring that shakes and fades where a press could not place
// the ball (on an object). One per game scene, on an object of its own, shown again at each
// refusal (a new one restarts it where the finger is). With motion reduced it only fades.
#pragma once

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace platform {
class Sprite;
}

namespace Zendrix {

class RefusalRing : public platform::Component {
 public:
  /// The ring's sprite; hidden between refusals. Set by the scene.
  platform::Sprite* ring = nullptr;
  /// The ring's colour at its strongest.
  platform::Rgba color{0.95f, 0.25f, 0.28f, 0.95f};
  /// Seconds the ring lasts.
  static constexpr float kTime = 0.4f;
  /// World units of the shake, either side.
  static constexpr float kShake = 0.08f;

  /// Shows the ring at `at` (world units) and starts its shake and fade.
  void Show(platform::Vec2 at);
  /// The ring is showing.
  bool IsShowing() const;

 protected:
  void OnFirstFrame() override;

 private:
  platform::Routine CRShakeAndFade(platform::Vec2 at);
  platform::RoutineId running_{};
};

}  // namespace Zendrix
