#include "game/views/back_key_handler.h"

#include "game/views/home_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/input/back_key.h"

namespace Zendrix {

void BackKeyHandler::OnFrame() {
  platform::BackKey& back = platform::BackKey::Of(GetEngine());
  if (!back.TakePress()) return;
  if (adNetwork && adNetwork->IsShowingFullScreen()) {
    adNetwork->CloseFullScreen();  // not before its close is offered
    return;
  }
  if (closeShareSheet && closeShareSheet()) return;
  ViewManager* views = ViewManager::Instance(GetEngine());
  if (!views) return;
  IngameViewController& ingame = views->GetIngameViewController();
  if (ingame.IsActive()) {
    if (ingame.IsPaused()) {
      ingame.ResumeFromPause();
    } else {
      ingame.OpenPauseView();
    }
    return;
  }
  if (views->GetHomeViewController().IsActive()) {
    if (closeLevelSelect && closeLevelSelect()) return;
    if (closeSettings && closeSettings()) return;
    back.RequestQuit();
  }
}

}  // namespace Zendrix
