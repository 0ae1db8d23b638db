// The authoring of the in-game views in code: the playing view (the heads-up display), the
// revive offer, the end of the game, the two messages of an attempt that cannot start, and the
// pause view on the modal layer.
#pragma once

#include "platform/ads/simulated_ad_network.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace Zendrix {

class IngameViewController;

namespace scenes {

/// Reference pixels of the heads-up display's buttons along the top: the pause button's side,
/// the hint button's (the taller of the two) and their gap to the banner or the screen's top.
inline constexpr float kPauseButtonSide = 88.0f;
inline constexpr float kHintButtonSide = 100.0f;
inline constexpr float kTopButtonGap = 5.0f;

/// World y of the bottom of the strip along the top of the screen that the banner and the
/// heads-up display's buttons cover (3.4): nothing of a level belongs above it, a press there
/// is the interface's, and the hint marker stays below it.
inline constexpr float kTopStripBottomY =
    platform::kHalfViewHeight - (platform::kDefaultBannerHeight + kTopButtonGap + kHintButtonSide) *
                                    (2.0f * platform::kHalfViewHeight / platform::kScreenHeight);

/// The in-game view under `parent`, inactive, with its sub-views in their hidden layout; its
/// pause view goes on `modalLayer`, closed.
IngameViewController& BuildIngameView(platform::SceneObject& parent,
                                      platform::SceneObject& modalLayer);

}  // namespace scenes

}  // namespace Zendrix
