/*
 * Turns the launch options into a run and returns its exit status. RunGame applies the data folder
 * and resource overrides, builds the scene settings, picks the start scene, then hands over to the
 * headless or the window runner. A step that fails before the hand-over prints its error to stderr
 * and ends with status 1.
 */
#include "game/app/game_app.h"

#include <cmath>
#include <iostream>
#include <utility>

#include "game/app/event_log.h"
#include "game/app/headless_game.h"
#include "game/app/window_run.h"
#include "game/flow/level_construction.h"
#include "game/scenes/game_scenes.h"
#include "game/services/publisher_settings.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"

namespace Zendrix::app {

platform::AppIdentity GameIdentity(std::string name) {
  return {.name = std::move(name),
          .organisation = "Zendrix",
          .application = "Bantovelle",
          .dataFolderVariable = "BANTOVELLE_DATA_DIR"};
}

// Fails only when a level file is named and cannot be read; its text is loaded here but not
// parsed.
platform::Result<scenes::SceneSettings> SceneSettingsFor(const LaunchOptions& o) {
  scenes::SceneSettings settings;
  settings.testingLevel = o.level;
  // Settings kept in memory write nothing into the data folder, screenshots included.
  settings.screenshotsInDataFolder = o.prefs != "memory";
  settings.publisher = Zendrix::LoadPublisherSettings();
  settings.ads = settings.publisher.ads;
  // Headless runs have no ads unless asked, so a replay plays the game alone.
  const std::string adsMode = o.ads.empty() ? (o.headless ? "off" : "on") : o.ads;
  // A mode that does not parse counts as on, in a headless run too; only an empty option gets the
  // headless default of off.
  settings.ads.network.mode =
      platform::ParseAdNetworkMode(adsMode).value_or(platform::AdNetworkMode::kOn);
  if (!o.levelFile.empty()) {
    auto text = platform::ReadTextFile(o.levelFile, kLevelFileLimit);
    if (!text) return platform::Failure{text.Error()};
    settings.testingLevelText = std::move(text).Value();
  }
  return settings;
}

std::string StartSceneFor(const LaunchOptions& o) {
  if (!o.scene.empty()) return o.scene;
  // A level of 0 or less with no level file means no level was asked for, so the run opens at
  // Home.
  return (o.level > 0 || !o.levelFile.empty()) ? scenes::kIngame : scenes::kHome;
}

int RunGame(const LaunchOptions& o) {
  // The folder has to be set before the run starts, because a headless run opens its preferences
  // there.
  if (!o.dataDir.empty()) {
    if (auto set = platform::SetDataFolderOverride(o.dataDir); !set) {
      std::cerr << "bantovelle: " << set.Error() << "\n";
      return 1;
    }
  }
  if (!o.resources.empty()) {
    if (auto set = platform::SetResourceRoot(o.resources); !set) {
      std::cerr << "bantovelle: " << set.Error() << "\n";
      return 1;
    }
  }

  auto settings = SceneSettingsFor(o);
  if (!settings) {
    std::cerr << "bantovelle: " << settings.Error() << "\n";
    return 1;
  }
  const std::string startScene = StartSceneFor(o);
  return o.headless ? RunHeadless(o, settings.Value(), startScene)
                    : RunWindow(o, settings.Value(), startScene);
}

}  // namespace Zendrix::app
