// Collision layers of the level objects. The player's two layer masks select these, so the
// ball's casts tell reflect objects from obstacles by layer alone.
#pragma once

#include "platform/physics/collision_world.h"

namespace Zendrix::layers {

/// Layer of every reflect object's collider.
inline constexpr int kReflectLayer = 8;
/// Layer of every obstacle's collider.
inline constexpr int kObstacleLayer = 9;

/// Mask of the reflect layer (the player's reflect mask).
inline constexpr platform::LayerMask kReflectMask = platform::LayerMask{1} << kReflectLayer;
/// Mask of the obstacle layer (the player's obstacle mask).
inline constexpr platform::LayerMask kObstacleMask = platform::LayerMask{1} << kObstacleLayer;

}  // namespace Zendrix::layers
