// The view manager: owns the whole interface for the run and switches the top-level view to
// the scene that has just loaded.
//
// For now a face without drawing: it keeps the scene names it was told about and leads to the
// in-game view. The first one created stays for the run; a later copy destroys itself.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

class IngameViewController;

class ViewManager : public platform::Component, public platform::LongLivedInstance<ViewManager> {
 public:
  /// The in-game view; set by the scene.
  IngameViewController* ingameViewControl = nullptr;

  /// The in-game view (the scene must set it).
  IngameViewController& GetIngameViewController() const;

  /// A scene has loaded: the view for `sceneName` ("Home", "Loading", "Ingame") is to show.
  void OnLoadingSceneDone(const std::string& sceneName);

  /// Every scene name reported so far, oldest first.
  const std::vector<std::string>& LoadedSceneNames() const { return loadedSceneNames_; }

 protected:
  void OnCreated() override { ClaimOrDestroySelf(this); }
  void OnDestroyed() override { ReleaseInstance(this); }

 private:
  std::vector<std::string> loadedSceneNames_;
};
