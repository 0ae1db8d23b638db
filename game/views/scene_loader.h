// The "Loading" scene's starter: shows the loading view, then loads the scene that was asked
// for in the background and lets it take over as soon as it is ready.
//
// The target is class-wide within an engine: CRLoadingScene of the view manager writes it just
// before it loads "Loading", and it keeps its value across scene loads.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

class SceneLoader : public platform::Component {
 public:
  /// The scene that the loading scene is to load; empty until first set. One per engine.
  static std::string& targetScene(platform::Engine& engine);
  /// Stores `sceneName` in targetScene.
  static void SetTargetScene(platform::Engine& engine, const std::string& sceneName);

  /// Loads targetScene in the background and checks once a frame until it is done.
  platform::Routine LoadingScene();

 protected:
  void OnFirstFrame() override;
};

}  // namespace Zendrix
