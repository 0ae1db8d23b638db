#include "game/views/scene_loader.h"

#include <cassert>
#include <memory>

#include "game/views/view_manager.h"

namespace Zendrix {

namespace {
struct TargetSceneSlot {
  std::string name;
};
}  // namespace

std::string& SceneLoader::targetScene(platform::Engine& engine) {
  return engine.Service<TargetSceneSlot>().name;
}

void SceneLoader::SetTargetScene(platform::Engine& engine, const std::string& sceneName) {
  targetScene(engine) = sceneName;
}

void SceneLoader::OnFirstFrame() {
  ViewManager* views = ViewManager::Instance(GetEngine());
  assert(views && "no ViewManager: the long-lived root must be built before the loading scene");
  if (views) views->OnLoadingSceneDone(GetEngine().ActiveSceneName());
  StartRoutine(LoadingScene());
}

platform::Routine SceneLoader::LoadingScene() {
  platform::Engine& engine = GetEngine();
  std::string target = targetScene(engine);
  // Only CRLoadingScene leads here, and it names the target first; a loading scene started
  // without one (from the command line) goes to the home screen rather than nowhere.
  if (target.empty() || !engine.HasScene(target)) target = "Home";
  std::shared_ptr<const platform::SceneLoadStatus> status = engine.LoadSceneInBackground(target);
  while (!status->isDone) co_await platform::NextFrame{};
}

}  // namespace Zendrix
