#include "game/objects/timed_actions.h"

#include "game/flow/ingame_manager.h"
#include "game/objects/easy_type.h"

namespace Zendrix {

using platform::NextFrame;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::WaitSeconds;
using Zendrix::ActionType;
using Zendrix::RotatingType;

float CurrentObjectShowUpTime(const platform::Engine& engine) {
  const IngameManager* game = IngameManager::Instance(engine);
  return game ? game->ObjectShowUpTime() : kDefaultObjectShowUpTime;
}

void TimedActions::OnSetupActionData(const Zendrix::ActionData& data) {
  actionType = data.ActionType;
  rotatingType = data.RotatingType;
  endValue = data.EndValue;
  actionTime = data.ActionTime;
  actionDelay = data.ActionDelay;
  lerpType = data.LerpType;
}

platform::Routine TimedActions::CRGrowIn(platform::Vec2 end) {
  platform::Transform& transform = GetTransform();
  const float duration = CurrentObjectShowUpTime(GetEngine());
  const platform::Vec2 start = transform.LocalScale().XY();
  for (float t = 0.0f; t < duration;) {
    t += DeltaTime();
    const float u = t / duration;
    transform.SetLocalScale(
        platform::Vec3::Lerp(platform::Vec3(start), platform::Vec3(end), u * u * u * u));
    co_await platform::NextFrame{};
  }
}

void TimedActions::StartAction() {
  switch (actionType) {
    case ActionType::MOVE:
      StartRoutine(CRMovingAction());
      break;
    case ActionType::ROTATE:
      StartRoutine(CRRotatingAction());
      break;
    case ActionType::SCALE:
      StartRoutine(CRScalingAction());
      break;
    default:
      break;
  }
}

// Every leg below has the same shape; it is spelled out in each routine so that each reads as
// the steps it takes. `Eased` is the factor of one step: the ratio is left unclamped on
// purpose (the last step of a leg passes 1 or more to the curve) and the interpolation clamps.

namespace {

float Eased(Zendrix::LerpType lerpType, float t, float actionTime) {
  return EasyType::MatchedLerpType(lerpType, t / actionTime);
}

}  // namespace

platform::Routine TimedActions::CRMovingAction() {
  platform::Transform& transform = GetTransform();
  const Vec2 startPos = transform.Position().XY();
  const Vec2 endPos = endValue.XY();
  moveStart_ = startPos;
  for (;;) {
    if (!IsActive()) co_return;
    for (float t = 0.0f; t < actionTime;) {
      t += DeltaTime();
      transform.SetPosition(Vec3(Vec2::Lerp(startPos, endPos, Eased(lerpType, t, actionTime))));
      co_await NextFrame{};
    }
    co_await WaitSeconds{actionDelay};
    for (float t = 0.0f; t < actionTime;) {
      t += DeltaTime();
      transform.SetPosition(Vec3(Vec2::Lerp(endPos, startPos, Eased(lerpType, t, actionTime))));
      co_await NextFrame{};
    }
    co_await WaitSeconds{actionDelay};
  }
}

platform::Routine TimedActions::CRScalingAction() {
  platform::Transform& transform = GetTransform();
  const Vec2 startScale = transform.LocalScale().XY();
  const Vec2 endScale = endValue.XY();
  for (;;) {
    if (!IsActive()) co_return;
    for (float t = 0.0f; t < actionTime;) {
      t += DeltaTime();
      transform.SetLocalScale(
          Vec3(Vec2::Lerp(startScale, endScale, Eased(lerpType, t, actionTime))));
      co_await NextFrame{};
    }
    co_await WaitSeconds{actionDelay};
    for (float t = 0.0f; t < actionTime;) {
      t += DeltaTime();
      transform.SetLocalScale(
          Vec3(Vec2::Lerp(endScale, startScale, Eased(lerpType, t, actionTime))));
      co_await NextFrame{};
    }
    co_await WaitSeconds{actionDelay};
  }
}

platform::Routine TimedActions::CRRotatingAction() {
  platform::Transform& transform = GetTransform();
  if (rotatingType == RotatingType::CONTINUOUS) {
    // Angles are interpolated one by one and never wrapped, so a leg of 360 is a revolution.
    Vec3 startAngle = transform.EulerAngles();
    Vec3 endAngle = endValue;
    for (;;) {
      if (!IsActive()) co_return;
      for (float t = 0.0f; t < actionTime;) {
        t += DeltaTime();
        transform.SetEulerAngles(Vec3::Lerp(startAngle, endAngle, Eased(lerpType, t, actionTime)));
        co_await NextFrame{};
      }
      co_await WaitSeconds{actionDelay};
      startAngle = endAngle;
      endAngle = endAngle + endValue;
    }
  }
  // Every other value swings between the rotation at the start and the one of endValue.
  Quat startQuater = transform.Rotation();
  Quat endQuater = Quat::Euler(endValue);
  for (;;) {
    if (!IsActive()) co_return;
    for (float t = 0.0f; t < actionTime;) {
      t += DeltaTime();
      transform.SetRotation(Quat::Lerp(startQuater, endQuater, Eased(lerpType, t, actionTime)));
      co_await NextFrame{};
    }
    co_await WaitSeconds{actionDelay};
    endQuater = startQuater;
    startQuater = transform.Rotation();
  }
}

}  // namespace Zendrix
