#include "game/scenes/game_scenes.h"

namespace scenes {

void BuildHomeScene(platform::Engine& engine) {
  engine.CreateObject("HomeManager");
}

}  // namespace scenes
