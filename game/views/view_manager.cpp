/*
 * Switches the three top-level views as scenes report in, and runs the interface's animations and
 * scene changes as routines. MoveRect, ScaleRect, LoadScene and LoadSceneDirectly only start the
 * matching routine on this component and do not wait for it to end. The animation routines add the
 * frame's time, set the eased value and yield until their time is up; with reduced motion, slides
 * and scales hand over to CRFadingRect. A scene change by way of "Loading" leaves its target with
 * SceneLoader, whose first frame calls OnLoadingSceneDone back here.
 */
#include "game/views/view_manager.h"

#include <cassert>

#include "game/objects/easy_type.h"
#include "game/services/player_options.h"
#include "game/services/services_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/home_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/loading_view_controller.h"
#include "game/views/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace Zendrix {

using platform::Vec2;

ViewManager& ViewManager::Of(const platform::Engine& engine) {
  ViewManager* views = Instance(engine);
  assert(views && "no ViewManager: the views hang under the long-lived root, build it first");
  return *views;
}

PlayingViewController* ViewManager::PlayingViewOf(const platform::Engine& engine) {
  ViewManager* views = Instance(engine);
  assert(views && "no ViewManager: the long-lived root must be built before the game scene");
  // Where asserts are compiled out, a missing manager comes back as nullptr, so callers must be
  // ready for it.
  return views ? &views->GetIngameViewController().PlayingViewControl() : nullptr;
}

HomeViewController& ViewManager::GetHomeViewController() const {
  assert(homeViewControl && "ViewManager::homeViewControl is not set");
  return *homeViewControl;
}

LoadingViewController& ViewManager::GetLoadingViewController() const {
  assert(loadingViewControl && "ViewManager::loadingViewControl is not set");
  return *loadingViewControl;
}

IngameViewController& ViewManager::GetIngameViewController() const {
  assert(ingameViewControl && "ViewManager::ingameViewControl is not set");
  return *ingameViewControl;
}

void ViewManager::OnLoadingSceneDone(const std::string& sceneName) {
  // Recorded before the name is checked, so the list also holds scenes that switch no view, and a
  // scene loaded twice appears twice.
  loadedSceneNames_.push_back(sceneName);
  ViewController* show = nullptr;
  ViewController* hideFirst = nullptr;
  ViewController* hideSecond = nullptr;
  if (sceneName == "Home") {
    show = &GetHomeViewController();
    hideFirst = &GetLoadingViewController();
    hideSecond = &GetIngameViewController();
  } else if (sceneName == "Ingame") {
    show = &GetIngameViewController();
    hideFirst = &GetLoadingViewController();
    hideSecond = &GetHomeViewController();
  } else if (sceneName == "Loading") {
    show = &GetLoadingViewController();
    hideFirst = &GetIngameViewController();
    hideSecond = &GetHomeViewController();
  } else {
    return;
  }
  // The new view is activated and its OnShow run before the others are hidden, so the outgoing
  // view can still be active during OnShow, and listeners hear the arrival before the departure.
  show->Object().SetActive(true);
  show->OnShow();
  hideFirst->Object().SetActive(false);
  hideSecond->Object().SetActive(false);
}

namespace {
// Eased progress of the view animations; f is not clamped, the interpolation clamps.
float Ease(float t, float duration) {
  return EasyType::EaseInOutQuart(t / duration);
}
}  // namespace

namespace {

// Whether `rect` placed at `position` would show any of itself on the screen.
bool OnScreenAt(platform::UiRect& rect, Vec2 position) {
  // The placement can only be measured where the rect stands, so it is moved to the position,
  // measured and put back before anything else runs. A rect that only touches the screen's edge,
  // say with its right side at x = 0, counts as off the screen.
  const Vec2 was = rect.AnchoredPosition();
  rect.SetAnchoredPosition(position);
  const platform::UiPlacement placed = rect.Placement();
  rect.SetAnchoredPosition(was);
  const Vec2 lo = placed.Min(), hi = placed.Max();
  return hi.x > 0.0f && hi.y > 0.0f && lo.x < platform::kScreenWidth &&
         lo.y < platform::kScreenHeight;
}

}  // namespace

platform::Routine ViewManager::CRFadingRect(platform::UiRect* rect, float from, float to,
                                            float time) {
  float t = 0.0f;
  rect->SetAlpha(from);
  while (t < time) {
    // Time is added before the value is set, so the first step already shows progress: at 0.02 s a
    // frame, a 0.5 s fade begins with t = 0.02 and takes about 25 steps.
    t += DeltaTime();
    rect->SetAlpha(from + (to - from) * Ease(t, time));
    co_await platform::NextFrame{};
  }
}

platform::Routine ViewManager::CRMovingRect(platform::UiRect* rect, Vec2 startPos, Vec2 endPos,
                                            float movingTime) {
  const Vec2 at = rect->AnchoredPosition();
  // Only the current position is rounded: a rect resting at 79.8 matches an end of 80, while an
  // end with a fraction never matches and the slide runs.
  const Vec2 rounded{static_cast<float>(platform::RoundToInt(at.x)),
                     static_cast<float>(platform::RoundToInt(at.y))};
  // Resting where it should end already: a second slide must not make it jump back.
  if (rounded.x == endPos.x && rounded.y == endPos.y) co_return;
  // On its way into place (or fading in): no button on it takes a press until it is there.
  const platform::Ui::MotionMark moving = platform::Ui::Of(GetEngine()).MarkMoving(*rect);
  if (ReducesMotion(GetEngine())) {
    // The end position decides the direction of the fade; startPos plays no part here. A rect that
    // stays visible is placed first and fades in, one that leaves fades out where it stands.
    const bool leaving = !OnScreenAt(*rect, endPos);
    if (!leaving) rect->SetAnchoredPosition(endPos);
    co_await CRFadingRect(rect, leaving ? 1.0f : 0.0f, leaving ? 0.0f : 1.0f, movingTime);
    rect->SetAnchoredPosition(endPos);
    // Opacity is restored once the rect has moved away, or its next slide in would show nothing.
    rect->SetAlpha(1.0f);
    co_return;
  }
  rect->SetAnchoredPosition(startPos);
  float t = 0.0f;
  while (t < movingTime) {
    t += DeltaTime();
    rect->SetAnchoredPosition(Vec2::Lerp(startPos, endPos, Ease(t, movingTime)));
    co_await platform::NextFrame{};
  }
}

platform::Routine ViewManager::CRScalingRect(platform::UiRect* rect, Vec2 startScale, Vec2 endScale,
                                             float scalingTime) {
  const platform::Ui::MotionMark moving = platform::Ui::Of(GetEngine()).MarkMoving(*rect);
  if (ReducesMotion(GetEngine())) {
    // One axis at 0 is enough to make the rect invisible, so an end scale of {0, 1} also fades out
    // first and takes its scale afterwards.
    const bool vanishing = endScale.x == 0.0f || endScale.y == 0.0f;
    if (!vanishing) rect->SetLocalScale({endScale.x, endScale.y, 0.0f});
    co_await CRFadingRect(rect, vanishing ? 1.0f : 0.0f, vanishing ? 0.0f : 1.0f, scalingTime);
    rect->SetLocalScale({endScale.x, endScale.y, 0.0f});
    rect->SetAlpha(1.0f);
    co_return;
  }
  rect->SetLocalScale({startScale.x, startScale.y, 0.0f});
  float t = 0.0f;
  while (t < scalingTime) {
    t += DeltaTime();
    const Vec2 s = Vec2::Lerp(startScale, endScale, Ease(t, scalingTime));
    rect->SetLocalScale({s.x, s.y, 0.0f});
    co_await platform::NextFrame{};
  }
}

platform::Routine ViewManager::CRFadingImage(platform::UiImage* image, float startAlpha,
                                             float endAlpha, float fadingTime) {
  platform::Rgba start = image->Color();
  // Only the alpha is animated. The other channels are read once here and written back at each
  // step, so a colour set on the image during the fade is overwritten.
  start.a = startAlpha;
  image->SetColor(start);
  platform::Rgba end = start;
  end.a = endAlpha;
  float t = 0.0f;
  while (t < fadingTime) {
    t += DeltaTime();
    image->SetColor(platform::Rgba::Lerp(start, end, Ease(t, fadingTime)));
    co_await platform::NextFrame{};
  }
}

// The name is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the delay.
platform::Routine ViewManager::CRLoadingScene(std::string sceneName, float delay) {
  // The interface is on its way out: no press may start anything else meanwhile.
  const platform::Ui::PressHold hold = platform::Ui::Of(GetEngine()).HoldPresses();
  co_await platform::WaitSeconds{delay};
  // The target must be set before "Loading" is loaded: SceneLoader reads it on its first frame,
  // and would otherwise go to the previous target, or to "Home" if there was none.
  SceneLoader::SetTargetScene(GetEngine(), sceneName);
  GetEngine().LoadScene("Loading");
}

platform::Routine ViewManager::CRLoadingSceneDirectly(std::string sceneName, float delay) {
  // Held through the delay, so that a second press cannot start another scene change before this
  // one happens.
  const platform::Ui::PressHold hold = platform::Ui::Of(GetEngine()).HoldPresses();
  co_await platform::WaitSeconds{delay};
  // SceneLoader takes no part in this path, so its stored target stays as it was.
  GetEngine().LoadScene(sceneName);
}

void ViewManager::MoveRect(platform::UiRect* rect, Vec2 startPos, Vec2 endPos, float movingTime) {
  StartRoutine(CRMovingRect(rect, startPos, endPos, movingTime));
}

void ViewManager::ScaleRect(platform::UiRect* rect, Vec2 startScale, Vec2 endScale,
                            float scalingTime) {
  StartRoutine(CRScalingRect(rect, startScale, endScale, scalingTime));
}

void ViewManager::LoadScene(const std::string& sceneName, float delay) {
  StartRoutine(CRLoadingScene(sceneName, delay));
}

void ViewManager::LoadSceneDirectly(const std::string& sceneName, float delay) {
  StartRoutine(CRLoadingSceneDirectly(sceneName, delay));
}

void ViewManager::PlayClickButtonSound() {
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(GetEngine());
  assert(hub && "no ServicesManager: the long-lived root must be built first");
  // Where asserts are compiled out, a missing hub costs only the sound; the button's handler
  // carries on.
  if (!hub) return;
  Zendrix::SoundManager& sound = hub->GetSoundManager();
  sound.PlayOneSound(sound.button);
}

}  // namespace Zendrix
