#include "game/views/view_manager.h"

#include <cassert>

#include "game/views/ingame_view_controller.h"

IngameViewController& ViewManager::GetIngameViewController() const {
  assert(ingameViewControl && "ViewManager::ingameViewControl is not set");
  return *ingameViewControl;
}

void ViewManager::OnLoadingSceneDone(const std::string& sceneName) {
  loadedSceneNames_.push_back(sceneName);
}
