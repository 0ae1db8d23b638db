#include "game/scenes/game_scenes.h"

namespace scenes {

void BuildIngameScene(platform::Engine& engine, const SceneSettings& settings) {
  engine.CreateObject("IngameManager");
}

}  // namespace scenes
