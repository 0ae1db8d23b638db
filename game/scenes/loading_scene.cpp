#include "game/scenes/game_scenes.h"

namespace scenes {

void BuildLoadingScene(platform::Engine& engine) {
  engine.CreateObject("SceneLoader");
}

}  // namespace scenes
