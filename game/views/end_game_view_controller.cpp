/*
 * Chooses between two endings by the game state at the moment of showing, then leaves the timed
 * part to a routine. The panel fade runs in this class, while button slides, the message's growth
 * and scene loads are handed to the view manager. Showing and deactivating are a pair: the slides
 * start from wherever the buttons stand, so they count on the hidden layout that deactivation
 * restores.
 */
#include "game/views/end_game_view_controller.h"

#include "game/flow/ingame_manager.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/views/view_manager.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace Zendrix {

using platform::Vec2;
using platform::Vec3;
using Zendrix::IngameState;

namespace {

void SetAlpha(platform::UiImage* image, float alpha) {
  image->SetColor(image->Color().WithAlpha(alpha));
}

// Moves only y and starts from the current position: a button left at -150 travels 300 units in
// half a second, while one already at 150 would not visibly move.
void SlideUp(ViewManager& views, platform::UiRect* rect) {
  const Vec2 at = rect->AnchoredPosition();
  views.MoveRect(rect, at, {at.x, EndGameViewController::kButtonShownY}, 0.5f);
}

}  // namespace

void EndGameViewController::OnShow() {
  IngameManager* game = IngameManager::Instance(GetEngine());
  // Without a game manager the view falls through to the game-over layout, whose buttons still let
  // the player leave.
  if (game && game->IngameState() == IngameState::Ingame_CompletedLevel) {
    replayBtnTrans->Object().SetActive(false);
    shareBtnTrans->Object().SetActive(false);
    homeBtnTrans->Object().SetActive(false);
    outOfMovesText->Object().SetActive(false);
    // Must come before the routine starts, because the fade takes the panel's present colour as
    // its starting point.
    SetAlpha(blackPanelImg, 0.0f);
    StartRoutine(CRFadingBlackPanel());
    return;
  }
  SetAlpha(blackPanelImg, 0.25f);
  replayBtnTrans->Object().SetActive(true);
  shareBtnTrans->Object().SetActive(true);
  homeBtnTrans->Object().SetActive(true);
  outOfMovesText->Object().SetActive(true);
  ViewManager::Of(GetEngine()).ScaleRect(outOfMovesText, {0, 0}, {1, 1}, 0.5f);
  StartRoutine(CRShowButtons());
}

platform::Routine EndGameViewController::CRFadingBlackPanel() {
  t = 0.0f;
  fadingTime = 0.5f;
  startColor = blackPanelImg->Color();
  endColor = startColor.WithAlpha(1.0f);
  while (t < fadingTime) {
    t += DeltaTime();
    const float f = t / fadingTime;
    // Squaring f makes the fade start slowly: from alpha 0, after 0.25 s f is 0.5 and the alpha
    // only 0.25.
    blackPanelImg->SetColor(platform::Rgba::Lerp(startColor, endColor, f * f));
    co_await platform::NextFrame{};
  }
  ViewManager::Of(GetEngine()).LoadScene("Ingame", 0.25f);
}

// The slides overlap, as each lasts 0.5 s but the next starts after 0.15 s: home starts at about
// 0.3 s and arrives at about 0.8 s.
platform::Routine EndGameViewController::CRShowButtons() {
  ViewManager& views = ViewManager::Of(GetEngine());
  SlideUp(views, shareBtnTrans);
  co_await platform::WaitSeconds{0.15f};
  SlideUp(views, replayBtnTrans);
  co_await platform::WaitSeconds{0.15f};
  SlideUp(views, homeBtnTrans);
}

void EndGameViewController::ShareBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  if (Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(GetEngine()))
    hub->GetShareManager().NativeShare();
}

void EndGameViewController::ReplayBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  ViewManager::Of(GetEngine()).LoadScene("Ingame", 0.25f);
}

void EndGameViewController::HomeBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  ViewManager::Of(GetEngine()).LoadScene("Home", 0.25f);
}

void EndGameViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  SetAlpha(blackPanelImg, 0.0f);
  for (platform::UiRect* button : {replayBtnTrans, shareBtnTrans, homeBtnTrans}) {
    button->SetAnchoredPosition({button->AnchoredPosition().x, kButtonHiddenY});
  }
  outOfMovesText->SetLocalScale(Vec3{0, 0, 0});
}

}  // namespace Zendrix
