// The view manager: owns the whole interface for the run, switches the top-level view to the
// scene that has just loaded, and carries the toolkit every view uses: slides, scales and
// fades of interface elements, the two scene changes, and the button click.
//
// The first view manager created stays for the run and survives every scene load, with its
// views below it; a later copy (a scene that carries its own) destroys itself, views and all,
// in the frame it is made. Views start their animations and scene changes here rather than on
// themselves, so those run to their end after the view that asked is hidden, and a scene
// change runs on across the load of the new scene.
//
//   ViewManager& views = ViewManager::Of(engine);
//   views.MoveRect(rect, rect->AnchoredPosition(), {80, 0}, 0.5f);
//   views.LoadSceneDirectly("Ingame", 0.25f);
#pragma once

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/math/math.h"

namespace platform {
class UiRect;
class UiImage;
}  // namespace platform

namespace Zendrix {

class HomeViewController;
class LoadingViewController;
class IngameViewController;
class PlayingViewController;

class ViewManager : public platform::Component, public platform::LongLivedInstance<ViewManager> {
 public:
  /// The run's view manager in `engine`; every view hangs under it, so it must exist.
  static ViewManager& Of(const platform::Engine& engine);
  /// The playing view of the run's in-game view; nullptr when the run has no view manager
  /// (the game scene is built after the long-lived root, so that is a broken scene).
  static PlayingViewController* PlayingViewOf(const platform::Engine& engine);

  /// The home view; set by the scene.
  HomeViewController* homeViewControl = nullptr;
  /// The loading view; set by the scene.
  LoadingViewController* loadingViewControl = nullptr;
  /// The in-game view; set by the scene.
  IngameViewController* ingameViewControl = nullptr;

  /// The home view (the scene must set it).
  HomeViewController& GetHomeViewController() const;
  /// The loading view (the scene must set it).
  LoadingViewController& GetLoadingViewController() const;
  /// The in-game view (the scene must set it).
  IngameViewController& GetIngameViewController() const;

  /// A scene has loaded: "Home", "Loading" or "Ingame" activates its view and calls its
  /// OnShow, then deactivates the other two; any other name changes nothing.
  void OnLoadingSceneDone(const std::string& sceneName);

  /// Slides `rect`'s anchored position from `startPos` to `endPos` over `movingTime` seconds,
  /// eased in and out, one step a frame from the frame it starts. A rect whose position,
  /// rounded to whole pixels, is `endPos` already is left alone. With reduced motion the slide
  /// is a fade over the same time: the rect stands at `endPos` at once and fades in, or, when
  /// `endPos` is off the screen, fades out where it is and then goes. Start it on this manager.
  platform::Routine CRMovingRect(platform::UiRect* rect, platform::Vec2 startPos,
                                 platform::Vec2 endPos, float movingTime);
  /// Scales `rect` from `startScale` to `endScale` over `scalingTime` seconds, eased in and
  /// out; always restarts from `startScale`. With reduced motion it takes `endScale` at once
  /// and fades in over the same time (or fades out first, when it shrinks to nothing). Start it
  /// on this manager.
  platform::Routine CRScalingRect(platform::UiRect* rect, platform::Vec2 startScale,
                                  platform::Vec2 endScale, float scalingTime);
  /// Fades `image`'s alpha from `startAlpha` to `endAlpha` (0..1) over `fadingTime` seconds,
  /// eased in and out. Start it on this manager.
  platform::Routine CRFadingImage(platform::UiImage* image, float startAlpha, float endAlpha,
                                  float fadingTime);
  /// Fades `rect` with everything in it from `from` to `to` (opacity, 0..1) over `time`
  /// seconds, eased in and out: what a slide becomes with reduced motion.
  platform::Routine CRFadingRect(platform::UiRect* rect, float from, float to, float time);
  /// After `delay` seconds of game time, loads "Loading", which then loads `sceneName`.
  platform::Routine CRLoadingScene(std::string sceneName, float delay);
  /// After `delay` seconds of game time, loads `sceneName`.
  platform::Routine CRLoadingSceneDirectly(std::string sceneName, float delay);

  /// Starts CRMovingRect on this manager.
  void MoveRect(platform::UiRect* rect, platform::Vec2 startPos, platform::Vec2 endPos,
                float movingTime);
  /// Starts CRScalingRect on this manager.
  void ScaleRect(platform::UiRect* rect, platform::Vec2 startScale, platform::Vec2 endScale,
                 float scalingTime);
  /// Starts CRLoadingScene on this manager.
  void LoadScene(const std::string& sceneName, float delay);
  /// Starts CRLoadingSceneDirectly on this manager.
  void LoadSceneDirectly(const std::string& sceneName, float delay);

  /// Plays the button click once; every button handler calls it first.
  void PlayClickButtonSound();

  /// Every scene name reported to OnLoadingSceneDone so far, oldest first.
  const std::vector<std::string>& LoadedSceneNames() const { return loadedSceneNames_; }

 protected:
  void OnCreated() override { ClaimOrDestroySelf(this); }
  void OnDestroyed() override { ReleaseInstance(this); }

 private:
  std::vector<std::string> loadedSceneNames_;
};

}  // namespace Zendrix
