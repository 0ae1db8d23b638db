/*
 * Fills the loading scene with a single object that carries a SceneLoader.
 */
#include "game/scenes/game_scenes.h"
#include "game/views/scene_loader.h"

namespace Zendrix::scenes {

void BuildLoadingScene(platform::Engine& engine) {
  engine.CreateObject("SceneLoader").AddComponent<SceneLoader>();
}

}  // namespace Zendrix::scenes
