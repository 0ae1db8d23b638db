/*
 * Runs the title screen from its entrance to its return to the hidden layout. Showing the view
 * starts two routines side by side, one for the pulse and one for the staggered slides, while the
 * view manager carries out the title's growth and the slides themselves. The switch images hold no
 * state of their own: they are read from the sound manager on showing and after each flip. Slides
 * begin wherever the elements stand, so each entrance relies on the layout set at deactivation.
 */
#include "game/views/home_view_controller.h"

#include <cassert>
#include <cstdio>

#include "game/flow/level_choice.h"
#include "game/services/player_options.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/view_manager.h"
#include "platform/core/engine.h"
#include "platform/links/link_opener.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace Zendrix {

using platform::Vec2;

namespace {

Zendrix::ServicesManager& Hub(platform::Engine& engine) {
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(engine);
  assert(hub && "no ServicesManager: the long-lived root must be built first");
  return *hub;
}

}  // namespace

void HomeViewController::OnShow() {
  ViewManager::Of(GetEngine()).ScaleRect(gameNameTrans, {0.0f, 0.0f}, {1.0f, 1.0f}, kEntranceTime);
  StartRoutine(CRFadingPlayBtnImg());
  StartRoutine(CRShowButtons());
  ShowSoundImages();
  ShowMusicImages();
}

// Both the active state and the reduced-motion setting are read only between cycles. A setting
// changed in mid-pulse therefore takes hold once the fade down and back has finished, up to about
// a second later.
platform::Routine HomeViewController::CRFadingPlayBtnImg() {
  fadingTime = 0.5f;
  startColor = playBtnImg->Color();
  endColor = startColor.WithAlpha(0.2f);
  // With reduced motion the halo stands still, at its full light.
  while (Object().ActiveInHierarchy()) {
    if (ReducesMotion(GetEngine())) {
      playBtnImg->SetColor(startColor);
      co_await platform::NextFrame{};
      continue;
    }
    t = 0.0f;
    // With a starting alpha of 1, t = 0.25 gives a ratio of 0.5 and so an alpha of 0.6.
    while (t < fadingTime) {
      t += DeltaTime();
      playBtnImg->SetColor(platform::Rgba::Lerp(startColor, endColor, t / fadingTime));
      co_await platform::NextFrame{};
    }
    t = 0.0f;
    while (t < fadingTime) {
      t += DeltaTime();
      playBtnImg->SetColor(platform::Rgba::Lerp(endColor, startColor, t / fadingTime));
      co_await platform::NextFrame{};
    }
  }
}

// This routine only times the starts; it does not wait for a slide to end. The last two start at
// 0.3 s and take 0.5 s, so the entrance is over at about 0.8 s.
platform::Routine HomeViewController::CRShowButtons() {
  ViewManager& views = ViewManager::Of(GetEngine());
  auto slideX = [&views](platform::UiRect* rect, float x) {
    Vec2 at = rect->AnchoredPosition();
    views.MoveRect(rect, at, {x, at.y}, kEntranceTime);
  };
  auto slideY = [&views](platform::UiRect* rect, float y) {
    Vec2 at = rect->AnchoredPosition();
    views.MoveRect(rect, at, {at.x, y}, kEntranceTime);
  };
  slideX(soundBtnsTrans, kSoundShownX);
  slideX(musicBtnsTrans, kMusicShownX);
  co_await platform::WaitSeconds{0.15f};
  slideY(rateAppBtnTrans, kBottomShownY);
  co_await platform::WaitSeconds{0.15f};
  slideY(facebookShareBtnTrans, kBottomShownY);
  slideY(twitterShareBtnTrans, kBottomShownY);
}

// Only the axis that slides is written back; the other keeps the value the scene gave it. The
// sound group, for example, returns from x = 80 to 500 at its own y.
void HomeViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  gameNameTrans->SetLocalScale({0.0f, 0.0f, 0.0f});
  auto placeX = [](platform::UiRect* rect, float x) {
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
  };
  auto placeY = [](platform::UiRect* rect, float y) {
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
  };
  placeX(soundBtnsTrans, kSoundHiddenX);
  placeX(musicBtnsTrans, kMusicHiddenX);
  placeY(rateAppBtnTrans, kBottomHiddenY);
  placeY(facebookShareBtnTrans, kBottomHiddenY);
  placeY(twitterShareBtnTrans, kBottomHiddenY);
}

// Both objects follow the one flag read here, so exactly one of the pair is switched on.
void HomeViewController::ShowSoundImages() {
  const bool off = Hub(GetEngine()).GetSoundManager().IsSoundOff();
  soundOnBtn->SetActive(!off);
  soundOffBtn->SetActive(off);
}

void HomeViewController::ShowMusicImages() {
  const bool off = Hub(GetEngine()).GetSoundManager().IsMusicOff();
  musicOffBtn->SetActive(off);
  musicOnBtn->SetActive(!off);
}

void HomeViewController::PlayBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  LevelChoice::Of(GetEngine()).Clear();  // play is always the next level, never a replay
  ViewManager::Of(GetEngine()).LoadSceneDirectly("Ingame", 0.25f);
}

// The images are refreshed after the flip because they read the setting back from the sound
// manager.
void HomeViewController::ToggleSound() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Hub(GetEngine()).GetSoundManager().ToggleSound();
  ShowSoundImages();
}

void HomeViewController::ToggleMusic() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Hub(GetEngine()).GetSoundManager().ToggleMusic();
  ShowMusicImages();
}

void HomeViewController::FacebookShareBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Hub(GetEngine()).GetShareManager().FacebookShare();
}

void HomeViewController::TwitterShareBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Hub(GetEngine()).GetShareManager().TwitterShare();
}

void HomeViewController::RateAppBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  // A failed opening is only logged: the player sees no message and the view stays as it is.
  if (auto opened = platform::OpenUrl(GetEngine(), Hub(GetEngine()).GetShareManager().AppUrl());
      !opened) {
    std::fprintf(stderr, "bantovelle: %s\n", opened.Error().c_str());
  }
}

}  // namespace Zendrix
