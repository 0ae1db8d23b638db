// The "Home" scene's starter and its decoration: reports the scene to the view manager, and
// moves a character across the screen at 12 world units a second, bouncing off whatever
// colliders the scene holds (the code knows nothing of the screen's edges).
//
// The character itself must carry no collider that the default-layer queries would find, or
// it would bounce off itself every frame.
#pragma once

#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace platform {
class Sprite;
class Transform;
}  // namespace platform

namespace Zendrix {

class HomeManager : public platform::Component {
 public:
  /// World units a second.
  static constexpr float kCharacterSpeed = 12.0f;

  /// The character that moves; set by the scene.
  platform::Transform* characterTrans = nullptr;
  /// The character's sprite; half its own width is the probe's radius. Set by the scene.
  platform::Sprite* characterSpRender = nullptr;
  /// Direction of travel, kept normalised after each bounce; straight up unless the scene
  /// says otherwise.
  platform::Vec2 movingDir{0.0f, 1.0f};

 protected:
  /// Target frame rate 60, then the scene's name to the view manager.
  void OnFirstFrame() override;
  /// Moves the character one frame and turns it off what it runs into.
  void OnFrame() override;
};

}  // namespace Zendrix
