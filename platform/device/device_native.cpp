// The desktop has no vibration motor and no system setting for motion.
#include "platform/device/device_motor.h"

namespace platform {

namespace detail {

Haptics::Motor BuiltInMotor() {
  return {};
}

}  // namespace detail

bool PrefersReducedMotion() {
  return false;
}

}  // namespace platform
