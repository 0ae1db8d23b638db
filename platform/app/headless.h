// Running the engine without a window: fixed steps of 1/60 s, pointer input
// given by the caller in world units.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace platform {

/// The fixed time step of headless runs, seconds.
inline constexpr float kHeadlessStep = 1.0f / 60.0f;

/// Queues a pointer event at a world position, for the next frame.
inline void QueueWorldPointer(Engine& engine, PointerEvent::Kind kind, Vec2 world) {
  engine.QueuePointerEvent({kind, Camera::Main(engine).WorldToScreen(Vec3{world})});
}

}  // namespace platform
