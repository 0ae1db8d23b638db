// The level's hint marker: hidden until a hint is bought, then blinking until it is put away.
//
// The game state controller makes it active and starts CRLoopFading on it; the blink pulses
// the sprite's alpha between its value at the start and 0.15, half a second each way, for as
// long as the marker stays active. DisableThisObject puts it away at full alpha, so the next
// blink starts from full colour.
#pragma once

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace platform {
class Sprite;
}

namespace Zendrix {

class HintController : public platform::Component {
 public:
  /// The marker's sprite, whose colour the blink changes; set on the template.
  platform::Sprite* spriteRenderer = nullptr;

  /// A new blink over this marker; start it on the marker once it is active.
  platform::Routine CRLoopFading();
  /// Starts the blink on the marker itself.
  void LoopFade();
  /// Puts the marker away: alpha back to 1, then the object inactive, which stops the blink.
  void DisableThisObject();
};

}  // namespace Zendrix
