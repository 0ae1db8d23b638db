/*
 * Takes a reflect object from placement through a hit to its reset. OnSetup records the home state
 * that OnReset later restores, and starts the grow-in and the delayed action as two separate
 * routines. A hit sets IsFaded and starts the growth and the fade side by side; both watch that
 * flag, so clearing it in OnReset is what stops them before the end.
 */
#include "game/objects/reflect_object_controller.h"

#include <cassert>

#include "game/flow/ingame_manager.h"
#include "game/objects/score_script.h"
#include "platform/render/sprite.h"

namespace Zendrix {

using platform::NextFrame;
using platform::Rgba;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kHitTime = 0.25f;

}  // namespace

void ReflectObjectController::OnSetup(const platform::Transform& trans, Rgba color) {
  assert(spriteRenderer && "ReflectObjectController::spriteRenderer is not set on the template");
  IsFaded = false;
  originalPosition = trans.Position().XY();
  originalAngles = trans.LocalEulerAngles();
  originalScale = trans.LocalScale().XY();
  platform::Transform& own = GetTransform();
  own.SetPosition(Vec3(originalPosition));
  own.SetLocalEulerAngles(originalAngles);
  originalColor = color;
  if (spriteRenderer) spriteRenderer->SetColor(color);
  own.SetLocalScale({0.0f, 0.0f, 0.0f});
  StartRoutine(CRScalingUp());
  StartRoutine(CRWaitAndStartAction());
}

void ReflectObjectController::ScaleUpAndFade() {
  // Set before the two routines start, because they quit when they find it false.
  IsFaded = true;
  if (reflectObjectCollider) reflectObjectCollider->SetEnabled(false);
  if (spriteRenderer) spriteRenderer->SetVisible(true);
  // A SCALE action owns the scale: the hit only fades such an object.
  if (actionType != Zendrix::ActionType::SCALE) StartRoutine(CRScaling());
  StartRoutine(CRFading());
  // Without a manager only this count is skipped; the score still rises.
  if (IngameManager* game = IngameManager::Instance(GetEngine())) game->CountReflectObjectFaded();
  ScoreScript::scoreValue(GetEngine()) += 10;
}

void ReflectObjectController::OnReset() {
  IsFaded = false;
  if (reflectObjectCollider) reflectObjectCollider->SetEnabled(true);
  if (spriteRenderer) {
    spriteRenderer->SetVisible(true);
    spriteRenderer->SetColor(originalColor);
  }
  platform::Transform& own = GetTransform();
  own.SetPosition(Vec3(originalPosition));
  own.SetLocalEulerAngles(originalAngles);
  own.SetLocalScale({0.0f, 0.0f, 0.0f});
  // CRWaitAndStartAction is not started again: the action begun after OnSetup goes on, and a
  // second one would write to the same transform.
  StartRoutine(CRScalingUp());
}

platform::Routine ReflectObjectController::CRScalingUp() {
  co_await CRGrowIn(originalScale);
}

platform::Routine ReflectObjectController::CRWaitAndStartAction() {
  // The wait matches the grow-in's duration. An action takes its start from the transform, so a
  // SCALE action begun earlier would swing back to a half-grown size.
  co_await platform::WaitSeconds{CurrentObjectShowUpTime(GetEngine())};
  co_await NextFrame{};
  StartAction();
}

platform::Routine ReflectObjectController::CRScaling() {
  platform::Transform& transform = GetTransform();
  const Vec2 start = transform.LocalScale().XY();
  const Vec2 end = start * 2.0f;
  for (float t = 0.0f;;) {
    // Tested before the step, so the last size stays for a frame: with frames of 0.1 s, t goes
    // 0.1, 0.2, 0.3 and the fourth pass restores the scale.
    if (t >= kHitTime) {
      // Back to the placement's scale, ready for a reset.
      transform.SetLocalScale(Vec3(originalScale));
      co_return;
    }
    if (!IsFaded) co_return;  // reset meanwhile: the grow-in owns the scale now
    t += DeltaTime();
    transform.SetLocalScale(Vec3::Lerp(Vec3(start), Vec3(end), t / kHitTime));
    co_await NextFrame{};
  }
}

platform::Routine ReflectObjectController::CRFading() {
  platform::Sprite* sprite = spriteRenderer;
  if (!sprite) co_return;
  const Rgba start = sprite->Color();
  const Rgba end = start.WithAlpha(0.0f);
  for (float t = 0.0f;;) {
    if (t >= kHitTime) {
      // Colour back and sprite hidden in the same step, so the object does not flash up at full
      // colour.
      sprite->SetColor(start);
      sprite->SetVisible(false);
      co_return;
    }
    if (!IsFaded) co_return;  // reset meanwhile: it shows its home colour already
    t += DeltaTime();
    sprite->SetColor(Rgba::Lerp(start, end, t / kHitTime));
    co_await NextFrame{};
  }
}

}  // namespace Zendrix
