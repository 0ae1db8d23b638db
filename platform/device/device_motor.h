// The build's own side of the device: one file for the desktop, one for the browser.
#pragma once

#include "platform/device/device.h"

namespace platform::detail {

/// The motor a new Haptics starts with: empty on the desktop, the page's vibration in the browser.
Haptics::Motor BuiltInMotor();

}  // namespace platform::detail
