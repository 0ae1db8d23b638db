// A small scene that shows the engine's drawing at work: the built-in shapes in several
// colours, turning; a ball with a trail; a dial and a bar that fill; a text and a button that
// changes it. It is not the game: it is there to look at the drawing in a window.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"

namespace platform {

struct RenderDemoOptions {
  /// Frames to run before closing by itself; 0 runs until the window is closed.
  std::uint64_t frames = 0;
};

/// Builds the demo's objects into the current scene of `engine`.
void BuildRenderDemo(Engine& engine);

/// Opens the window and runs the demo; returns the process's exit status.
int RunRenderDemo(const RenderDemoOptions& options = {});

}  // namespace platform
