// The windowed run: the game in its portrait window, with real pointer input.
#pragma once

#include <string>

#include "game/app/launch_options.h"
#include "game/scenes/game_scenes.h"

namespace Zendrix::app {

int RunWindow(const LaunchOptions& options, const scenes::SceneSettings& settings,
              const std::string& startScene);

}  // namespace Zendrix::app
