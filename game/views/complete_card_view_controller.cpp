/*
 * Runs the card of a completed level from its entrance to its going. Show notes the stars earned
 * and how many scenes have been loaded; OnFrame then waits for the stars to fill, for the hold
 * time and for the next screen, and starts CRGoing. Going inactive clears the progress.
 */
#include "game/views/complete_card_view_controller.h"

#include <cmath>

#include "game/flow/ingame_manager.h"
#include "game/services/player_options.h"
#include "game/views/home_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/stars_row.h"
#include "game/views/view_manager.h"
#include "platform/ui/ui_rect.h"

namespace Zendrix {

using platform::Vec3;

void CompleteCardViewController::Show() {
  const IngameManager* game = IngameManager::Instance(GetEngine());
  earned_ = game ? game->EarnedStars() : 0;
  filled_ = false;
  going_ = false;
  held_ = 0.0f;
  // NextScreenHasCome counts from here: with 3 names now, it waits until there are 5.
  scenesAtShow_ = ViewManager::Of(GetEngine()).LoadedSceneNames().size();
  if (card) card->SetLocalScale(Vec3{1, 1, 1});
  // The row fills its stars in as it becomes active.
  Object().SetActive(true);
  if (card && !ReducesMotion(GetEngine()))
    ViewManager::Of(GetEngine()).ScaleRect(card, {0.6f, 0.6f}, {1, 1}, 0.2f);
}

bool CompleteCardViewController::NextScreenHasCome() const {
  ViewManager& views = ViewManager::Of(GetEngine());
  // The loading screen, then the next scene: two scenes since the completion.
  if (views.LoadedSceneNames().size() < scenesAtShow_ + 2) return false;
  if (views.GetHomeViewController().IsActive()) return true;
  const PlayingViewController* playing = ViewManager::PlayingViewOf(GetEngine());
  // With no playing view active there is no number to wait for.
  if (!playing || !playing->IsActive()) return true;
  // The next level's number has dropped in: it rests in the middle or has gone on below.
  const float y = playing->levelNumberTxtTrans->AnchoredPosition().y;
  // The number comes from above, so y falls; one unit of slack accepts a number that settles just
  // over its rest.
  return y <= PlayingViewController::kLevelNumberRestY + 1.0f;
}

void CompleteCardViewController::OnFrame() {
  if (going_) return;
  if (!filled_) {
    filled_ = stars && stars->FilledCount() >= earned_;
    // Holding starts on a later frame, so the time the stars take to fill is not counted in held_.
    return;
  }
  held_ += DeltaTime();
  if (held_ >= kHoldTime && NextScreenHasCome()) {
    // Set before the routine starts, so the frames during the shrink do not start a second one.
    going_ = true;
    StartRoutine(CRGoing());
  }
}

platform::Routine CompleteCardViewController::CRGoing() {
  if (card && !ReducesMotion(GetEngine())) {
    ViewManager::Of(GetEngine()).ScaleRect(card, {1, 1}, {0, 0}, 0.2f);
    // As long as the scaling, so the card is not hidden halfway through it.
    co_await platform::WaitSeconds{0.2f};
  }
  Object().SetActive(false);
}

void CompleteCardViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  filled_ = going_ = false;
  held_ = 0.0f;
}

}  // namespace Zendrix
