#include "game/scenes/game_scenes.h"

namespace scenes {

void BuildRoot(platform::Engine& engine) {
  platform::Engine::BuildBatch batch(engine);
  // The services hub and the view manager live here.
}

}  // namespace scenes
