// A reflect object: a coloured level object that the ball bounces off. A level is won by
// fading enough of them in one shot.
//
// It grows into view over the controller's objectShowUpTime and then starts its timed action.
// A hit (ScaleUpAndFade) switches its collider off, doubles its size and fades it out over
// 0.25 s, hides it and puts its scale and colour back for the reset, which the game state
// controller calls after a failed shot or a revive. The action keeps running through all of
// it, hidden or not.
#pragma once

#include <string>

#include "game/objects/timed_actions.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace platform {
class Sprite;
}

namespace Zendrix {

class ReflectObjectController : public TimedActions {
 public:
  /// The template's identifier; level records name their kind of reflect object by it.
  std::string reflectObjectID = "Reflect_Object_0";
  /// The object's sprite (colour, shown or hidden); set on the template.
  platform::Sprite* spriteRenderer = nullptr;
  /// The object's collider; the ball finds it only while it is on. Set on the template.
  platform::Collider* reflectObjectCollider = nullptr;
  /// True from the hit until the reset.
  bool IsFaded = false;
  /// World position of the placement (x, y).
  platform::Vec2 originalPosition{0.0f, 0.0f};
  /// Local Euler angles of the placement, degrees.
  platform::Vec3 originalAngles{0.0f, 0.0f, 0.0f};
  /// Local scale of the placement (x, y).
  platform::Vec2 originalScale{0.0f, 0.0f};
  /// Colour of the placement.
  platform::Rgba originalColor{1.0f, 1.0f, 1.0f, 1.0f};

  /// reflectObjectID: the kind of reflect object.
  const std::string& ReflectObjectID() const { return reflectObjectID; }
  /// The object's sprite.
  platform::Sprite* SpriteRenderer() const { return spriteRenderer; }

  /// Places the object at the pose `trans` carries (world position at z 0, local Euler angles,
  /// local scale), colours it and records both as its home state, then starts the grow-in
  /// from scale 0 and the wait before the action. The object must be active; the collider's
  /// and the sprite's switches are left as they are.
  void OnSetup(const platform::Transform& trans, platform::Rgba color);
  /// The ball has hit it: faded, collider off, grows (unless its action is SCALE) and fades
  /// out; the game state controller counts it, and the score goes up by 10.
  void ScaleUpAndFade();
  /// Brings a faded object back at its home pose and colour, growing in from scale 0. Leaves
  /// a running action alone.
  void OnReset();

  /// Grows from the scale now to originalScale over objectShowUpTime (eased u⁴).
  platform::Routine CRScalingUp();
  /// Waits objectShowUpTime and one more frame, then starts the action.
  platform::Routine CRWaitAndStartAction();
  /// The hit's growth to twice the scale over 0.25 s; ends at once, writing nothing, on a reset.
  platform::Routine CRScaling();
  /// The hit's fade to alpha 0 over 0.25 s, then hidden with its colour put back; ends at
  /// once, writing nothing, on a reset.
  platform::Routine CRFading();
};

}  // namespace Zendrix
