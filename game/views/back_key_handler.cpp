/*
 * Spends one press of the back key on the first taker in a fixed order: a full-screen advert, the
 * share sheet, the back button of the frontmost view, then quitting from the home view. A taker
 * that applies ends the handling, so one press never does two things.
 */
#include "game/views/back_key_handler.h"

#include "game/views/home_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/input/back_key.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"

namespace Zendrix {

ViewController* BackKeyHandler::FrontmostView(platform::Engine& engine) {
  ViewController* front = nullptr;
  platform::Ui::Of(engine).ForEachPlaced(
      platform::UiCanvas::Screen(), [&](platform::UiRect& rect, const platform::UiPlacement&) {
        // Later views overwrite earlier ones, so the last one visited wins.
        if (auto* view = rect.Object().GetComponent<ViewController>()) front = view;
      });
  return front;
}

void BackKeyHandler::OnFrame() {
  platform::BackKey& back = platform::BackKey::Of(GetEngine());
  if (!back.TakePress()) return;
  if (adNetwork && adNetwork->IsShowingFullScreen()) {
    adNetwork->CloseFullScreen();  // not before its close is offered
    return;
  }
  // An unset function is skipped, and false means that no sheet was open, so the press goes on to
  // the views.
  if (closeShareSheet && closeShareSheet()) return;
  ViewController* front = FrontmostView(GetEngine());
  if (!front) return;
  if (platform::UiButton* button = front->backButton) {
    // Only a back button that shows: one still off the screen or scaled to nothing is not
    // offered yet.
    const platform::UiRect* rect = button->Object().GetComponent<platform::UiRect>();
    const platform::UiPlacement placed = rect ? rect->Placement() : platform::UiPlacement{};
    const platform::UiPlacement screen =
        platform::UiPlacement::OfCanvas(platform::UiCanvas::Screen());
    // A placement without area does not contain even its own centre, so the first test drops
    // buttons scaled to nothing and the second those off the screen.
    if (placed.Contains(placed.Center()) && screen.Contains(placed.Center())) {
      platform::Ui::Of(GetEngine()).Press(*button);
    }
    // Returns even when the button was not pressed, so that the press cannot fall through to
    // quitting.
    return;
  }
  ViewManager* views = ViewManager::Instance(GetEngine());
  if (views && front == views->homeViewControl) back.RequestQuit();
}

}  // namespace Zendrix
