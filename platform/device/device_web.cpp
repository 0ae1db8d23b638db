// In the browser: navigator.vibrate where the phone has it, and the media query
// "prefers-reduced-motion". Under node (the build's tests) neither exists and both do nothing.
#include <emscripten.h>

#include "platform/device/device_motor.h"

namespace platform {

namespace detail {

Haptics::Motor BuiltInMotor() {
  return [](int milliseconds) {
    EM_ASM(
        {
          try {
            if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate($0);
          } catch (e) {
          }
        },
        milliseconds);
  };
}

}  // namespace detail

bool PrefersReducedMotion() {
  return EM_ASM_INT({
           try {
             return (typeof window != 'undefined' && window.matchMedia &&
                     window.matchMedia('(prefers-reduced-motion: reduce)').matches)
                        ? 1
                        : 0;
           } catch (e) {
             return 0;
           }
         }) != 0;
}

}  // namespace platform
