// An obstacle: a solid level object that the ball bounces off without fading it.
//
// It grows into view over the controller's objectShowUpTime, starts its timed action one frame
// after the grow-in is over, and swells by 0.25 on each axis and back (0.15 s each way) when
// the ball hits it, with its collider off for the length of the swell so the ball cannot hit it
// twice. An obstacle whose action is SCALE never swells: the action owns its scale.
#pragma once

#include <string>

#include "game/objects/timed_actions.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace Zendrix {

class ObstacleController : public TimedActions {
 public:
  /// The template's identifier; level records name their kind of obstacle by it.
  std::string obstacleID = "Obstacle_0";
  /// The obstacle's collider; set on the template.
  platform::Collider* obstacleCollider = nullptr;
  /// Local scale of the placement (x, y), written by OnSetup.
  platform::Vec2 originalScale{0.0f, 0.0f};

  /// obstacleID: the kind of obstacle.
  const std::string& ObstacleID() const { return obstacleID; }

  /// Places the obstacle at the pose `trans` carries (world position with its z, local Euler
  /// angles, local scale) and starts its grow-in from scale 0. The object must be active.
  void OnSetup(const platform::Transform& trans);
  /// The ball has hit it: switches the collider off and swells, unless the action is SCALE.
  void Bounce();

  /// Grows from the scale now to originalScale (eased u⁴), then one frame later starts the
  /// action.
  platform::Routine CRScalingUp();
  /// Swells by 0.25 on each axis over 0.15 s and back; switches the collider on at the end.
  platform::Routine CRBouncing();
};

}  // namespace Zendrix
