/*
 * Offers a revive for a limited time. OnShow fills the bar, writes the whole wait time and starts
 * CROnShow, which brings the parts in by turns and starts separate routines for the count, the bar
 * and the button's pulse. Count and bar each keep their own time, and check at each step that the
 * game is still in its revive state. The count's routine, not the bar's, calls GameOver when time
 * runs out.
 */
#include "game/views/revive_view_controller.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <string>

#include "game/flow/ingame_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/player_options.h"
#include "game/services/services_manager.h"
#include "game/views/view_manager.h"
#include "game/views/view_trace.h"
#include "platform/text/float_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

using platform::Vec2;
using platform::Vec3;
using Zendrix::IngameState;

namespace {

// Where asserts are compiled out this can return null, so callers test the result.
IngameManager* Game(platform::Engine& engine) {
  IngameManager* game = IngameManager::Instance(engine);
  assert(game && "the revive view shows only in the game scene");
  return game;
}

bool StillOffered(platform::Engine& engine) {
  IngameManager* game = IngameManager::Instance(engine);
  // A game manager that is gone counts as no offer, which lets the routines end when the scene
  // does.
  return game && game->IngameState() == IngameState::Ingame_Revive;
}

// The shortest text that reads back as the same number: 5 shows as 5, 4.5 as 4.5.
std::string Shortest(float value) {
  char buffer[32];
  auto [end, ec] = platform::FloatToChars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace

void ReviveViewController::OnShow() {
  reviveSliderImg->SetFillAmount(1.0f);
  IngameManager* game = Game(GetEngine());
  WriteCount(game ? game->ReviveWaitTime() : 0.0f);
  StartRoutine(CROnShow());
}

void ReviveViewController::WriteCount(float seconds) {
  // A wait time that is not whole would step below 0 on its last second; a count never shows
  // less than 0.
  seconds = std::max(seconds, 0.0f);
  reviveCountTxt->SetText(Shortest(seconds));
  ViewTrace::ReviveCountWritten(GetEngine()).Raise(seconds);
}

platform::Routine ReviveViewController::CROnShow() {
  ViewManager& views = ViewManager::Of(GetEngine());
  views.ScaleRect(reviveSliderViewTrans, {0, 0}, {1, 1}, 0.5f);
  // Lets the slider view reach full size before the button appears and time starts to run.
  co_await platform::WaitSeconds{0.5f};
  views.ScaleRect(reviveBtnTrans, {0, 0}, {1, 1}, 0.5f);
  StartRoutine(CRReviveCountDown());
  StartRoutine(CRFillingReviveSlider());
  StartRoutine(CRScaleReviveButton());
  // The close button therefore comes 1.5 s after the showing, one second behind the revive button.
  co_await platform::WaitSeconds{1.0f};
  views.ScaleRect(closeReviveViewBtnTrans, {0, 0}, {1, 1}, 0.5f);
}

platform::Routine ReviveViewController::CRReviveCountDown() {
  IngameManager* game = Game(GetEngine());
  t = game ? game->ReviveWaitTime() : 0.0f;
  decreaseAmount = 1.0f;
  while (t > 0.0f) {
    if (!StillOffered(GetEngine())) co_return;
    // Lowered before it is written, since OnShow has already shown the full time. A wait of 5
    // writes 4, 3, 2, 1, 0 a second apart, and GameOver follows one second after the 0. A wait of
    // 4.5 also takes five steps, the last written as 0.
    t -= decreaseAmount;
    WriteCount(t);
    co_await platform::WaitSeconds{1.0f};
  }
  // Looked up again, because the manager found at the start may be gone after the waits.
  if (IngameManager* now = IngameManager::Instance(GetEngine())) now->GameOver();
}

platform::Routine ReviveViewController::CRFillingReviveSlider() {
  IngameManager* game = Game(GetEngine());
  barT = 0.0f;
  fillingTime = game ? game->ReviveWaitTime() : 0.0f;
  // A wait time of 0 skips the loop and so the division by it. With 5 s, the bar stands at 0.75
  // after 1.25 s.
  while (barT < fillingTime) {
    if (!StillOffered(GetEngine())) co_return;
    barT += DeltaTime();
    reviveSliderImg->SetFillAmount(platform::Lerp(1.0f, 0.0f, barT / fillingTime));
    co_await platform::NextFrame{};
  }
}

platform::Routine ReviveViewController::CRScaleReviveButton() {
  reviveBtnTrans->SetLocalScale(Vec3{startScale.x, startScale.y, 0.0f});
  while (Object().ActiveInHierarchy()) {
    // With reduced motion the button stands still at its own size.
    if (ReducesMotion(GetEngine())) {
      reviveBtnTrans->SetLocalScale(Vec3{startScale.x, startScale.y, 0.0f});
      // Without this wait the loop would spin within one frame and never give control back.
      co_await platform::NextFrame{};
      continue;
    }
    // One pulse is two halves of `time` seconds each, out to endScale and back to startScale. The
    // reduced-motion option is read between pulses, so a change takes effect once the current one
    // is done.
    for (int half = 0; half < 2; ++half) {
      const Vec2 from = half == 0 ? startScale : endScale;
      const Vec2 to = half == 0 ? endScale : startScale;
      pulseT = 0.0f;
      while (pulseT < time) {
        pulseT += DeltaTime();
        const Vec2 s = Vec2::Lerp(from, to, pulseT / time);
        reviveBtnTrans->SetLocalScale(Vec3{s.x, s.y, 0.0f});
        co_await platform::NextFrame{};
      }
    }
  }
}

void ReviveViewController::ReviveBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  // Only asks for the video; the view stays open and the countdown is not stopped here.
  if (Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(GetEngine()))
    hub->GetAdManager().ShowRewardedVideoAd();
}

void ReviveViewController::CloseReviveViewBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  // Ends the attempt by the same call as a countdown that runs out.
  if (IngameManager* game = Game(GetEngine())) game->GameOver();
}

void ReviveViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  // Back to nothing for the next showing; the close button would otherwise stand at full size from
  // the start instead of coming in late.
  reviveSliderViewTrans->SetLocalScale(Vec3{0, 0, 0});
  closeReviveViewBtnTrans->SetLocalScale(Vec3{0, 0, 0});
}

}  // namespace Zendrix
