// The first-time lessons' interface, built onto the playing view.
#pragma once

#include "platform/core/scene_object.h"

namespace Zendrix {

class TipViewController;
class TutorialViewController;

namespace scenes {

/// The tutorial under `playingView`: its line and goal over the field, the hand, the ball, the
/// ring and the dots of its gesture; inactive.
TutorialViewController& BuildTutorialView(platform::SceneObject& playingView);
/// The tip under `playingView`: one line on a panel over the field; inactive.
TipViewController& BuildTipView(platform::SceneObject& playingView);

}  // namespace scenes

}  // namespace Zendrix
