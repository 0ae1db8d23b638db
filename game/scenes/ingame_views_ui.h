// The authoring of the in-game views in code: the playing view (the heads-up display), the
// revive offer, the end of the game, the two messages of an attempt that cannot start, and the
// pause view on the modal layer.
#pragma once

#include "platform/core/scene_object.h"

namespace Zendrix {

class IngameViewController;

namespace scenes {

/// The in-game view under `parent`, inactive, with its sub-views in their hidden layout; its
/// pause view goes on `modalLayer`, closed.
IngameViewController& BuildIngameView(platform::SceneObject& parent,
                                      platform::SceneObject& modalLayer);

}  // namespace scenes

}  // namespace Zendrix
