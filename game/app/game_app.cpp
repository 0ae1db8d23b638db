#include "game/app/game_app.h"

#include <cmath>
#include <iostream>

#include "game/app/event_log.h"
#include "game/app/headless_run.h"
#include "game/app/window_run.h"
#include "game/scenes/game_scenes.h"
#include "platform/ads/simulated_ad_network.h"
#include "game/services/publisher_settings.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"

namespace app {

int RunGame(const LaunchOptions& o) {
  if (!o.dataDir.empty()) {
    if (auto set = platform::SetDataFolderOverride(o.dataDir); !set) {
      std::cerr << "bantovelle: " << set.error() << "\n";
      return 1;
    }
  }
  if (!o.resources.empty()) {
    if (auto set = platform::SetResourceRoot(o.resources); !set) {
      std::cerr << "bantovelle: " << set.error() << "\n";
      return 1;
    }
  }

  scenes::SceneSettings settings;
  settings.testingLevel = o.level;
  // Headless runs have no ads unless asked, so a replay plays the game alone.
  const std::string adsMode = o.ads.empty() ? (o.headless ? "off" : "on") : o.ads;
  settings.ads.network.mode =
      platform::ParseAdNetworkMode(adsMode).value_or(platform::AdNetworkMode::kOn);
  settings.publisher = Zendrix::LoadPublisherSettings();
  if (!o.levelFile.empty()) {
    auto text = platform::ReadTextFile(o.levelFile);
    if (!text) {
      std::cerr << "bantovelle: " << text.error() << "\n";
      return 1;
    }
    settings.testingLevelText = std::move(text).value();
  }
  std::string startScene = o.scene;
  if (startScene.empty()) {
    startScene = (o.level > 0 || !o.levelFile.empty()) ? scenes::kIngame : scenes::kHome;
  }
  return o.headless ? RunHeadless(o, settings, startScene) : RunWindow(o, settings, startScene);
}

}  // namespace app
