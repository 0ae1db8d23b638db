/*
 * Routes an engine's vibration requests to its replaceable motor.
 */
#include "platform/device/device.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/device/device_motor.h"

namespace platform {

Haptics& Haptics::Of(Engine& engine) {
  return engine.Service<Haptics>();
}

Haptics::Haptics() : motor_(detail::BuiltInMotor()) {}

void Haptics::Vibrate(int milliseconds) {
  // Counts even when no motor is set.
  ++count_;
  // A length of 0 becomes 1.
  if (motor_) motor_(std::max(milliseconds, 1));
}

}  // namespace platform
