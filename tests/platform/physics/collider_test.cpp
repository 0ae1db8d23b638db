/*
 * Checks that a Collider component on a scene object keeps the physics queries in step with that
 * object: its transform, its parent's transform, its enabled switch, its activity and its
 * destruction. Each change is followed at once by a query on the same engine, with no step or
 * update in between.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "tests/support/harness.h"

using namespace platform;

TEST(Collider, FollowsItsObjectAndItsSwitches) {
  testing_support::Harness h;
  SceneObject& parent = h.engine.CreateObject("parent");
  SceneObject& box = parent.CreateChild("box");
  auto& collider = box.AddComponent<Collider>(ColliderShape::Box({1, 1}), 8);
  Engine& e = h.engine;

  EXPECT_EQ(Physics::OverlapCircle(e, {0, 0}, 0.1f), &collider);
  box.GetTransform().SetPosition({3, 0, 0});
  EXPECT_EQ(Physics::OverlapCircle(e, {0, 0}, 0.1f), nullptr);
  EXPECT_EQ(Physics::OverlapCircle(e, {3, 0}, 0.1f), &collider);
  // Moving the parent moves the collider; scaling it grows the box.
  parent.GetTransform().SetPosition({0, 2, 0});
  parent.GetTransform().SetLocalScale({3, 3, 1});
  // The child keeps its local x of 3, which the parent's scale of 3 turns into world x 9.
  EXPECT_EQ(Physics::OverlapCircle(e, {3, 2}, 0.1f), nullptr);  // child now at x 9
  EXPECT_EQ(Physics::OverlapCircle(e, {9 + 1.4f, 2}, 0.1f), &collider);
  // A cast meets the scaled box's left face.
  auto cast = Physics::CircleCast(e, {5, 2}, 0.5f, {1, 0}, 10.0f);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->collider, &collider);
  // The box now spans x 7.5 to 10.5, so the ball's front at 5.5 has 2 left to go.
  EXPECT_NEAR(cast->distance, 9 - 1.5f - 0.5f - 5, 1e-4f);
  EXPECT_NEAR(cast->normal.x, -1.0f, 1e-5f);

  // Layer masks, the switch and the object's activity.
  EXPECT_EQ(Physics::OverlapCircle(e, {9, 2}, 0.1f, 1u << 3), nullptr);
  collider.SetEnabled(false);
  EXPECT_EQ(Physics::OverlapCircle(e, {9, 2}, 0.1f), nullptr);
  collider.SetEnabled(true);
  parent.SetActive(false);
  EXPECT_EQ(Physics::OverlapCircle(e, {9, 2}, 0.1f), nullptr);
  parent.SetActive(true);
  EXPECT_EQ(Physics::OverlapCircle(e, {9, 2}, 0.1f), &collider);
  // Destroying the parent takes the child's collider along.
  e.Destroy(parent);
  EXPECT_EQ(Physics::OverlapCircle(e, {9, 2}, 0.1f), nullptr);
}

TEST(Collider, DefaultMaskSkipsLayerTwo) {
  testing_support::Harness h;
  SceneObject& o = h.engine.CreateObject("ignored");
  o.AddComponent<Collider>(ColliderShape::Circle(1.0f), 2);
  EXPECT_EQ(Physics::OverlapCircle(h.engine, {0, 0}, 0.1f), nullptr);
  // Found with every layer allowed, so the miss above comes from the mask.
  EXPECT_NE(Physics::OverlapCircle(h.engine, {0, 0}, 0.1f, kAllLayers), nullptr);
}
