// Running the game: in its window, or headless with the event log.
#pragma once

#include <string>

#include "game/app/launch_options.h"
#include "game/scenes/game_scenes.h"
#include "platform/files/result.h"

namespace app {

/// The scenes' settings that the options ask for (a --level-file is read here).
platform::Result<scenes::SceneSettings> SceneSettingsFor(const LaunchOptions& options);
/// The scene a run starts in: --scene, else Ingame for a level, else Home.
std::string StartSceneFor(const LaunchOptions& options);

/// Runs the game as the options say; returns the process's exit status.
int RunGame(const LaunchOptions& options);

}  // namespace app
