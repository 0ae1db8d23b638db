/*
 * Drives a single obstacle through its grow-in, its timed action and its bounce, frame by frame.
 * ObstacleRig builds the obstacle in a level world; Place then sets it up from a carrier transform
 * and hands it its action data. The tests step the harness and read scale, position and collider
 * state after each frame, so their frame numbers depend on the fixed step of 1/60 s.
 */
#include "game/objects/obstacle_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/objects/layers.h"
#include "tests/support/game/level_world.h"

namespace Zendrix {

using platform::Vec2;
using platform::Vec3;
using Zendrix::ActionType;

namespace {

// The base is constructed before the members, so h.engine is ready when the initialisers below
// create objects in it.
struct ObstacleRig : level_world::LevelWorld {
  platform::SceneObject& object = h.engine.CreateObject("Obstacle");
  ObstacleController& obstacle = object.AddComponent<ObstacleController>();
  platform::SceneObject& carrier = h.engine.CreateObject("Carrier");

  explicit ObstacleRig(float showUpTime = 0.35f) : LevelWorld(showUpTime) {
    obstacle.obstacleCollider = &object.AddComponent<platform::Collider>(
        platform::ColliderShape::Box({1, 1}), layers::kObstacleLayer);
  }
  void Place(Vec3 position, Vec3 scale, ActionType action = ActionType::NONE) {
    carrier.GetTransform().SetPosition(position);
    carrier.GetTransform().SetLocalScale(scale);
    // Setup comes before the action data and already runs the first grow-in step, so the scale is
    // near zero when Place returns.
    obstacle.OnSetup(carrier.GetTransform());
    ActionData data;
    data.ActionType = action;
    data.EndValue = {2, 2, 0};
    obstacle.OnSetupActionData(data);
  }
  Vec3 Scale() const { return object.GetTransform().LocalScale(); }
  // Asks the physics query instead of the collider's flag, so it shows whether a cast on the
  // obstacle mask would really find the object.
  bool Hittable() {
    return platform::Physics::OverlapCircle(h.engine, object.GetTransform().Position().XY(), 0.1f,
                                            layers::kObstacleMask) != nullptr;
  }
};

TEST(Obstacle, BounceSwellsByAQuarterAndBackWithTheColliderOff) {
  struct Case {
    const char* name;
    Vec3 placed;
    Vec3 peak;
  };
  const Case cases[] = {
      {"unit scale swells to 1.25", {1, 1, 1}, {1.25f, 1.25f, 0}},
      {"the swell is absolute, not a share", {0.5f, 0.5f, 1}, {0.75f, 0.75f, 0}},
      {"each axis alike", {2, 0.5f, 1}, {2.25f, 0.75f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObstacleRig rig;
    rig.Place({0, 0, 0}, c.placed);
    // Half a second outlasts the 0.35 s grow-in, so the bounce starts from the full placed scale.
    rig.h.StepSeconds(0.5f);
    ASSERT_EQ(rig.Scale(), (Vec3{c.placed.x, c.placed.y, 0}));
    ASSERT_TRUE(rig.Hittable());

    rig.obstacle.Bounce();
    EXPECT_FALSE(rig.obstacle.obstacleCollider->IsEnabled());
    EXPECT_FALSE(rig.Hittable());
    std::vector<float> xs{rig.Scale().x};
    // Both stay -1 if the event never comes. At 1/60 s a frame, 0.15 s is 9 frames, so out and
    // back takes about 18; the checks below allow one frame either side.
    int backFrame = -1, onFrame = -1;
    for (int frame = 1; frame <= 40 && onFrame < 0; ++frame) {
      rig.h.Step();
      xs.push_back(rig.Scale().x);
      // The first frames are skipped so that a scale still at its starting value is not taken for
      // the return.
      if (backFrame < 0 && frame > 5 && rig.Scale().x == c.placed.x) backFrame = frame;
      if (rig.obstacle.obstacleCollider->IsEnabled()) onFrame = frame;
    }
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), c.peak.x);
    EXPECT_EQ(rig.Scale(), (Vec3{c.placed.x, c.placed.y, 0}));
    // About 0.15 s each way; the collider comes on in the frame after the last shrink step.
    EXPECT_GE(backFrame, 17);
    EXPECT_LE(backFrame, 19);
    EXPECT_EQ(onFrame, backFrame + 1);
    EXPECT_TRUE(rig.Hittable());
  }
}

TEST(Obstacle, ScaleObstaclesNeverBounce) {
  ObstacleRig rig;
  rig.Place({0, 0, 0}, {1, 1, 1}, ActionType::SCALE);
  rig.h.StepSeconds(0.5f);
  // Counted once the grow-in is over, so an unchanged count after the bounce means that no routine
  // was started for it.
  const size_t routines = rig.h.engine.Routines().LiveCount();
  const Vec3 before = rig.Scale();
  rig.obstacle.Bounce();
  EXPECT_TRUE(rig.obstacle.obstacleCollider->IsEnabled());
  EXPECT_EQ(rig.Scale(), before);
  EXPECT_EQ(rig.h.engine.Routines().LiveCount(), routines);
  rig.obstacle.Bounce();  // hit again at once: still nothing
  EXPECT_TRUE(rig.Hittable());
}

TEST(Obstacle, GrowsInKeepsItsDepthAndStartsItsActionOneFrameAfter) {
  ObstacleRig rig;
  rig.Place({0.5f, -1, 2}, {1, 1, 1}, ActionType::MOVE);
  EXPECT_LT(rig.Scale().x, 1e-5f);  // the grow-in's first step, (1/21)^4, ran at once
  int grownFrame = -1, movedFrame = -1;
  for (int frame = 1; frame <= 40 && movedFrame < 0; ++frame) {
    rig.h.Step();
    const Vec3 p = rig.object.GetTransform().Position();
    if (grownFrame < 0 && rig.Scale().x == 1.0f) grownFrame = frame;
    if (p.x != 0.5f) {
      movedFrame = frame;
    } else {
      EXPECT_EQ(p.z, 2.0f);  // kept from the placement until a move flattens it
    }
  }
  // Placement ran step 1, so frame 20 runs step 21.
  EXPECT_EQ(grownFrame, 20);  // 21 steps of 1/60 s make 0.35 s
  // Full scale comes in frame 20, frame 21 passes without movement, and frame 22 takes the first
  // move step.
  EXPECT_EQ(movedFrame, grownFrame + 2);
  EXPECT_EQ(rig.object.GetTransform().Position().z, 0.0f);
}

TEST(Obstacle, ZeroShowUpTimeLeavesItAtScaleZeroAndStartsTheActionAFrameLater) {
  ObstacleRig rig(0.0f);
  rig.Place({0.5f, 0, 0}, {1, 1, 1}, ActionType::MOVE);
  EXPECT_EQ(rig.object.GetTransform().Position().x, 0.5f);
  rig.h.Step();
  EXPECT_NE(rig.object.GetTransform().Position().x, 0.5f);
  // A zero duration gives no grow-in step that would raise the scale, yet the move runs all the
  // same.
  EXPECT_EQ(rig.Scale(), (Vec3{}));
}

}  // namespace

}  // namespace Zendrix
