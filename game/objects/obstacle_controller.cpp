/*
 * Places an obstacle, grows it in and answers hits with a short swell. OnSetup leads through
 * CRScalingUp to the timed action of the base class, while Bounce runs CRBouncing beside that
 * action, which is possible because moving and rotating leave the scale alone.
 */
#include "game/objects/obstacle_controller.h"

namespace Zendrix {

using platform::NextFrame;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kBounceTime = 0.15f;
// Added to each axis, whatever the obstacle's size.
constexpr float kBounceSwell = 0.25f;

}  // namespace

void ObstacleController::OnSetup(const platform::Transform& trans) {
  originalScale = trans.LocalScale().XY();
  platform::Transform& own = GetTransform();
  own.SetPosition(trans.Position());
  own.SetLocalEulerAngles(trans.LocalEulerAngles());
  // Has to precede the grow-in, which takes its starting scale from the transform.
  own.SetLocalScale({0.0f, 0.0f, 0.0f});
  StartRoutine(CRScalingUp());
}

void ObstacleController::Bounce() {
  // Leaves before the collider is touched, since only CRBouncing switches it on again.
  if (actionType == Zendrix::ActionType::SCALE) return;
  if (obstacleCollider) obstacleCollider->SetEnabled(false);
  StartRoutine(CRBouncing());
}

platform::Routine ObstacleController::CRScalingUp() {
  co_await CRGrowIn(originalScale);
  // The action starts one frame after the grow-in is found over.
  co_await NextFrame{};
  StartAction();
}

platform::Routine ObstacleController::CRBouncing() {
  platform::Transform& transform = GetTransform();
  // The swell is relative to the scale at the hit: (1, 2) goes to (1.25, 2.25) and back.
  const Vec2 s = transform.LocalScale().XY();
  const Vec2 e = s + Vec2{kBounceSwell, kBounceSwell};
  float t = 0.0f;
  while (t < kBounceTime) {
    t += DeltaTime();
    transform.SetLocalScale(Vec3::Lerp(Vec3(s), Vec3(e), t / kBounceTime));
    co_await NextFrame{};
  }
  t = 0.0f;
  while (t < kBounceTime) {
    t += DeltaTime();
    transform.SetLocalScale(Vec3::Lerp(Vec3(e), Vec3(s), t / kBounceTime));
    co_await NextFrame{};
  }
  if (obstacleCollider) obstacleCollider->SetEnabled(true);
}

}  // namespace Zendrix
