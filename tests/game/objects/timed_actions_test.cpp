#include "game/objects/timed_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/easy_type.h"
#include "game/objects/obstacle_controller.h"
#include "tests/support/harness.h"

namespace Zendrix {

using platform::Transform;
using platform::Vec3;
using Zendrix::ActionType;
using Zendrix::RotatingType;

namespace {

// An object with an action, its routine started by hand after one frame of play, so every
// step adds 1/60 s.
struct ActionRig {
  testing_support::Harness h;
  platform::SceneObject& object = h.engine.CreateObject("Actor");
  ObstacleController& actor = object.AddComponent<ObstacleController>();
  Transform& transform = object.GetTransform();

  ActionRig() { h.Step(); }

  // The value after each of `frames` frames, the first entry being the value right after the
  // routine's first step.
  std::vector<float> Trace(int frames, const std::function<float()>& read) {
    std::vector<float> values{read()};
    for (int i = 0; i < frames; ++i) {
      h.Step();
      values.push_back(read());
    }
    return values;
  }
};

// The values that the trace holds still for at least `minRun` entries: the ends of the legs,
// seen during their pauses.
std::vector<float> Plateaus(const std::vector<float>& trace, size_t minRun = 10) {
  std::vector<float> out;
  for (size_t i = 0; i < trace.size();) {
    size_t j = i;
    while (j < trace.size() && trace[j] == trace[i]) ++j;
    if (j - i >= minRun) out.push_back(trace[i]);
    i = j;
  }
  return out;
}

float AngleZ(const Transform& t) {
  float z = t.EulerAngles().z;
  // Rotations read back from a quaternion may land a hair under 360 for 0.
  return std::abs(z - 360.0f) < 1e-3f ? 0.0f : std::round(z * 1000.0f) / 1000.0f;
}

TEST(TimedActions, RotationLegsPauseAndRepeat) {
  struct Case {
    const char* name;
    int rotatingType;
    float startAngle;
    std::vector<float> plateaus;
    float midFirstLeg;  // angle once half of the first leg has passed
  };
  const Case cases[] = {
      {"continuous from 0 turns on by 90 each leg, past 360", 1, 0.0f, {90, 180, 270, 0, 90}, 45},
      {"continuous from 30 turns 60 first, then 90 each", 1, 30.0f, {90, 180, 270, 0, 90}, 60},
      {"reverse swings between 0 and 90", 0, 0.0f, {90, 0, 90, 0, 90}, 45},
      {"rotatingType 2 acts as reverse", 2, 0.0f, {90, 0, 90, 0, 90}, 45},
      {"rotatingType -1 acts as reverse", -1, 0.0f, {90, 0, 90, 0, 90}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActionRig rig;
    rig.transform.SetLocalEulerAngles({0, 0, c.startAngle});
    rig.actor.rotatingType = static_cast<RotatingType>(c.rotatingType);
    rig.actor.endValue = {0, 0, 90};
    rig.actor.actionTime = 0.5f;   // 30 steps
    rig.actor.actionDelay = 0.5f;  // 30 frames still
    rig.actor.StartRoutine(rig.actor.CRRotatingAction());
    std::vector<float> trace = rig.Trace(5 * 62, [&] { return AngleZ(rig.transform); });
    EXPECT_EQ(Plateaus(trace), c.plateaus);
    EXPECT_NEAR(trace[14], c.midFirstLeg, 0.01f);  // 15 steps of 30
  }
}

TEST(TimedActions, MoveAndScaleGoBackAndForthInTheirPlane) {
  ActionRig move;
  move.transform.SetPosition({1, 2, 3});
  move.actor.endValue = {-1, 0, 7};  // z is not used
  move.actor.actionTime = 0.25f;
  move.actor.actionDelay = 0.25f;
  move.actor.StartRoutine(move.actor.CRMovingAction());
  EXPECT_EQ(move.transform.Position().z, 0.0f);  // flattened from the first step
  std::vector<float> xs = move.Trace(4 * 32, [&] { return move.transform.Position().x; });
  EXPECT_EQ(Plateaus(xs, 8), (std::vector<float>{-1, 1, -1, 1}));
  EXPECT_EQ(move.transform.Position().z, 0.0f);

  ActionRig scale;
  scale.transform.SetLocalScale({1, 1, 1});
  scale.actor.endValue = {2, 0.5f, 9};
  scale.actor.actionTime = 0.25f;
  scale.actor.actionDelay = 0.25f;
  scale.actor.StartRoutine(scale.actor.CRScalingAction());
  std::vector<float> sx = scale.Trace(4 * 32, [&] { return scale.transform.LocalScale().x; });
  EXPECT_EQ(Plateaus(sx, 8), (std::vector<float>{2, 1, 2, 1}));
  EXPECT_EQ(scale.transform.LocalScale().z, 0.0f);
}

TEST(TimedActions, ZeroDelayHoldsTheEndForExactlyOneFrame) {
  ActionRig rig;
  rig.actor.endValue = {3, 0, 0};
  rig.actor.actionTime = 0.1f;
  rig.actor.actionDelay = 0.0f;
  rig.actor.StartRoutine(rig.actor.CRMovingAction());
  std::vector<float> xs = rig.Trace(30, [&] { return rig.transform.Position().x; });
  auto end = std::find(xs.begin(), xs.end(), 3.0f);
  ASSERT_NE(end, xs.end());
  ASSERT_LT(end + 2, xs.end());
  EXPECT_EQ(end[1], 3.0f);  // the pause of 0 s still waits for a later frame
  EXPECT_LT(end[2], 3.0f);  // then the way back begins
}

TEST(TimedActions, NonPositiveActionTimeOnlyPassesFromPauseToPause) {
  for (float time : {0.0f, -1.0f}) {
    SCOPED_TRACE(time);
    ActionRig rig;
    rig.transform.SetPosition({0.5f, 0.5f, 0});
    rig.actor.endValue = {2, 2, 0};
    rig.actor.actionTime = time;
    rig.actor.actionDelay = 0.0f;
    rig.actor.StartRoutine(rig.actor.CRMovingAction());
    const size_t routines = rig.h.engine.Routines().LiveCount();
    rig.h.Step(120);
    EXPECT_EQ(rig.transform.Position(), (Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(rig.h.engine.Routines().LiveCount(), routines);  // still running, never spinning
  }
}

TEST(TimedActions, EaseOutQuadStopsAHairShortAndTheWayBackStartsFromTheEnd) {
  ActionRig rig;
  rig.actor.endValue = {10, 0, 0};
  rig.actor.actionTime = 0.26f;  // 16 steps: the last ratio is above 1
  rig.actor.actionDelay = 0.5f;
  rig.actor.lerpType = LerpType::EaseOutQuad;
  rig.actor.StartRoutine(rig.actor.CRMovingAction());
  std::vector<float> xs = rig.Trace(60, [&] { return rig.transform.Position().x; });

  float t = 0.0f;
  while (t < 0.26f) t += testing_support::Harness::kStep;
  const float r = t / 0.26f;
  ASSERT_GT(r, 1.0f);
  const std::vector<float> stops = Plateaus(xs);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_FLOAT_EQ(stops[0], 10.0f * EasyType::EaseOutQuad(r));
  EXPECT_LT(stops[0], 10.0f);

  // The first step back interpolates from endPos itself, not from where the object stopped.
  auto stop = std::find(xs.begin(), xs.end(), stops[0]);
  auto back = std::find_if(stop, xs.end(), [&](float x) { return x != stops[0]; });
  ASSERT_NE(back, xs.end());
  const float f1 = EasyType::EaseOutQuad(testing_support::Harness::kStep / 0.26f);
  EXPECT_FLOAT_EQ(*back, 10.0f + (0.0f - 10.0f) * f1);
}

TEST(TimedActions, OnSetupActionDataCopiesTheSixValuesAndStartsNothing) {
  ActionRig rig;
  const size_t routines = rig.h.engine.Routines().LiveCount();
  ActionData data;
  data.ActionType = ActionType::ROTATE;
  data.RotatingType = RotatingType::REVERSE;
  data.EndValue = {1, 2, 3};
  data.ActionTime = 4;
  data.ActionDelay = 5;
  data.LerpType = LerpType::EaseInOutElastic;
  rig.actor.OnSetupActionData(data);
  EXPECT_EQ(rig.actor.ActionType(), ActionType::ROTATE);
  EXPECT_EQ(rig.actor.RotatingType(), RotatingType::REVERSE);
  EXPECT_EQ(rig.actor.EndValue(), (Vec3{1, 2, 3}));
  EXPECT_EQ(rig.actor.ActionTime(), 4.0f);
  EXPECT_EQ(rig.actor.ActionDelay(), 5.0f);
  EXPECT_EQ(rig.actor.LerpType(), LerpType::EaseInOutElastic);
  EXPECT_EQ(rig.h.engine.Routines().LiveCount(), routines);
}

TEST(TimedActions, AnActionStopsWithItsObject) {
  ActionRig rig;
  rig.actor.endValue = {0, 0, 90};
  rig.actor.StartRoutine(rig.actor.CRRotatingAction());
  const size_t running = rig.h.engine.Routines().LiveCount();
  rig.object.SetActive(false);
  EXPECT_EQ(rig.h.engine.Routines().LiveCount(), running - 1);
}

}  // namespace

}  // namespace Zendrix
