// Builders of the stars' interface: the row of stars over the end-game view, and the level
// select over the home view.
#pragma once

#include "platform/core/scene_object.h"

namespace platform {
class SimulatedAdNetwork;
}  // namespace platform

namespace Zendrix {

class LevelSelectViewController;
class CompleteCardViewController;
class StarsRow;

namespace scenes {

/// The row of a completed level's stars under `parent` (the complete card), drawn over what
/// was made before it; hidden until a completed level shows it.
StarsRow& BuildStarsRow(platform::SceneObject& parent);
/// The card of a completed level under `viewManager`, over every view; inactive.
CompleteCardViewController& BuildCompleteCard(platform::SceneObject& viewManager);

/// The home view's levels button (with the total of stars) and the level select it opens,
/// under `homeView`, drawn over what was made before them; the select starts closed. Its header
/// stays under the banner strip of `network`.
LevelSelectViewController& BuildLevelSelect(platform::SceneObject& homeView,
                                            platform::SimulatedAdNetwork& network);

}  // namespace scenes

}  // namespace Zendrix
