// What the in-game views do, told to whoever watches (the headless event log, tests). Nothing
// in the game listens to these.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace Zendrix {

struct ViewTrace {
  /// The revive view wrote its count: the seconds shown.
  static platform::Event<float>& ReviveCountWritten(platform::Engine& engine);
  /// The hint marker showed (true) or was put away (false).
  static platform::Event<bool>& HintVisibilityChanged(platform::Engine& engine);
};

}  // namespace Zendrix
