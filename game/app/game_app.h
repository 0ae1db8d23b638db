// Running the game: in its window, or headless with the event log.
#pragma once

#include <string>

#include "game/app/launch_options.h"
#include "game/scenes/game_scenes.h"
#include "platform/core/app_identity.h"
#include "platform/files/result.h"

namespace Zendrix::app {

/// The scenes' settings that the options ask for (a --level-file is read here).
platform::Result<scenes::SceneSettings> SceneSettingsFor(const LaunchOptions& options);
/// The scene a run starts in: --scene, else Ingame for a level, else Home.
std::string StartSceneFor(const LaunchOptions& options);

/// How the engine layer names the game, set first thing in main: notes on stderr start with
/// `name`, progress is kept in the per-user folder Zendrix/Bantovelle, and the environment
/// variable BANTOVELLE_DATA_DIR names another folder.
platform::AppIdentity GameIdentity(std::string name = "bantovelle");

/// Runs the game as the options say; returns the process's exit status.
int RunGame(const LaunchOptions& options);

}  // namespace Zendrix::app
