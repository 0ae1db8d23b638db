#include "game/objects/hint_controller.h"

#include "game/services/player_options.h"
#include "platform/render/sprite.h"

namespace Zendrix {

using platform::NextFrame;
using platform::Rgba;

namespace {

constexpr float kBlinkTime = 0.5f;
constexpr float kBlinkAlpha = 0.15f;

}  // namespace

platform::Routine HintController::CRLoopFading() {
  platform::Sprite* sprite = spriteRenderer;
  if (!sprite) co_return;
  const Rgba start = sprite->Color();
  const Rgba end = start.WithAlpha(kBlinkAlpha);
  // The turn-arounds happen within a frame: each leg's first step runs as the last one ends.
  while (IsActive()) {
    // With reduced motion the marker stands steady, at full colour.
    if (ReducesMotion(GetEngine())) {
      sprite->SetColor(start);
      co_await NextFrame{};
      continue;
    }
    for (float t = 0.0f; t < kBlinkTime;) {
      t += DeltaTime();
      sprite->SetColor(Rgba::Lerp(start, end, t / kBlinkTime));
      co_await NextFrame{};
    }
    for (float t = 0.0f; t < kBlinkTime;) {
      t += DeltaTime();
      sprite->SetColor(Rgba::Lerp(end, start, t / kBlinkTime));
      co_await NextFrame{};
    }
  }
}

void HintController::LoopFade() {
  StartRoutine(CRLoopFading());
}

void HintController::DisableThisObject() {
  // CRLoopFading starts from the sprite's current colour: left at alpha 0.15, the next blink would
  // run from 0.15 to 0.15 and not show.
  if (spriteRenderer) spriteRenderer->SetColor(spriteRenderer->Color().WithAlpha(1.0f));
  Object().SetActive(false);
}

}  // namespace Zendrix
