#include "game/app/window_run.h"

#include <iostream>

namespace app {

int RunWindow(const LaunchOptions& o, const scenes::SceneSettings& settings,
              const std::string& startScene) {
  std::cerr << "bantovelle: the window is not built yet\n";
  return 1;
}

}  // namespace app
