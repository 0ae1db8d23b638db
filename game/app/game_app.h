// Running the game: in its window, or headless with the event log.
#pragma once

#include "game/app/launch_options.h"

namespace app {

/// Runs the game as the options say; returns the process's exit status.
int RunGame(const LaunchOptions& options);

}  // namespace app
