// The headless run: no window, no sound, fixed 1/60 s steps, pointer input
// from a replay, and the event log on stdout.
#pragma once

#include <string>

#include "game/app/launch_options.h"
#include "game/scenes/game_scenes.h"

namespace app {

int RunHeadless(const LaunchOptions& options, const scenes::SceneSettings& settings,
                const std::string& startScene);

}  // namespace app
