/*
 * Hands the engine one builder callback for each scene name.
 */
#include "game/scenes/game_scenes.h"

namespace Zendrix::scenes {

void RegisterGameScenes(platform::Engine& engine, const SceneSettings& settings) {
  engine.RegisterScene(kHome, [](platform::Engine& e) { BuildHomeScene(e); });
  engine.RegisterScene(kLoading, [](platform::Engine& e) { BuildLoadingScene(e); });
  // Captures settings by copy, so the callback stays valid even if the caller's object is gone
  // when it runs.
  engine.RegisterScene(kIngame, [settings](platform::Engine& e) { BuildIngameScene(e, settings); });
}

}  // namespace Zendrix::scenes
