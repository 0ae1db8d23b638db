/*
 * Exercises PoolManager through a rig that registers templates and then asks for objects by
 * identifier. The active flag carries the whole contract: an inactive object is free, and a caller
 * that activates one takes it out of circulation until it is deactivated. Requests that find no
 * free object of the kind make a clone, which joins the pool's list in order of creation. Each
 * test builds its own rig, so no pooled objects carry over between tests.
 */
#include "game/level/pool_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "tests/support/harness.h"

namespace Zendrix {

using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

namespace {

struct PoolRig {
  testing_support::Harness h;
  // Must stay below the harness: members are initialised in declaration order, and this
  // initialiser already uses the engine.
  PoolManager& pool = h.engine.CreateObject("Pool").AddComponent<PoolManager>();

  PoolRig() {
    // The repeated identifier puts two different templates at indexes 1 and 2, which makes the
    // lookup order visible to a test.
    for (const char* id : {"Reflect_Object_0", "Reflect_Object_1", "Reflect_Object_1"}) {
      SceneObject& t = h.engine.CreateTemplate(id, [id = std::string(id)](SceneObject& o) {
        o.AddComponent<ReflectObjectController>().reflectObjectID = id;
      });
      // Templates stand away from the origin: a clone must not take this pose.
      t.GetTransform().SetPosition({3, 4, 5});
      t.GetTransform().SetLocalEulerAngles({0, 0, 45});
      pool.listReflectObjectControlPrefab.push_back(t.GetComponent<ReflectObjectController>());
    }
    SceneObject& o = h.engine.CreateTemplate("Obstacle_0", [](SceneObject& o) {
      o.AddComponent<ObstacleController>().obstacleID = "Obstacle_0";
    });
    pool.listObstacleControlPrefab.push_back(o.GetComponent<ObstacleController>());
    SceneObject& dot = h.engine.CreateTemplate("Dot", [](SceneObject&) {});
    // A pose away from the origin lets a test tell a dot that keeps its template's pose from one
    // that is reset.
    dot.GetTransform().SetPosition({1, 1, 0});
    pool.dotPathPrefab = &dot;
  }
};

TEST(PoolManager, AFreshCloneIsInactiveAtTheOriginUnrotatedAndListed) {
  PoolRig rig;
  ReflectObjectController* r = rig.pool.GetReflectObjectControl("Reflect_Object_1");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->Object().IsTemplate());
  EXPECT_FALSE(r->Object().ActiveInHierarchy());
  // The template stands at (3, 4, 5) turned by 45 degrees, so an inherited pose would fail here or
  // on the next check.
  EXPECT_EQ(r->Object().GetTransform().Position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(r->Object().GetTransform().Rotation(), Quat::Identity());
  EXPECT_EQ(r->reflectObjectID, "Reflect_Object_1");
  ASSERT_EQ(rig.pool.listReflectObjectControl.size(), 1u);
  EXPECT_EQ(rig.pool.listReflectObjectControl[0], r);

  ObstacleController* o = rig.pool.GetObstacleControl("Obstacle_0");
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->Object().ActiveInHierarchy());
  EXPECT_EQ(rig.pool.listObstacleControl, (std::vector<ObstacleController*>{o}));
}

TEST(PoolManager, HandsOutFreeObjectsOfTheRightKindEarliestFirst) {
  PoolRig rig;
  ReflectObjectController* a = rig.pool.GetReflectObjectControl("Reflect_Object_0");
  // The pool hands objects out inactive and the caller activates them. Without this line the next
  // request would return the same object again.
  a->Object().SetActive(true);
  ReflectObjectController* b = rig.pool.GetReflectObjectControl("Reflect_Object_0");
  EXPECT_NE(a, b);  // the first is in use
  b->Object().SetActive(true);
  ReflectObjectController* c = rig.pool.GetReflectObjectControl("Reflect_Object_0");
  c->Object().SetActive(true);
  EXPECT_EQ(rig.pool.listReflectObjectControl.size(), 3u);

  // Handed back: free again, earliest made first, left as it was.
  c->Object().SetActive(false);
  // The move leaves a trace: reuse must keep (2, 2, 0), whereas a new clone would stand at the
  // origin.
  b->Object().GetTransform().SetPosition({2, 2, 0});
  b->Object().SetActive(false);
  // The list holds a, b, c with only a active. Although c was given back first, b comes earlier in
  // the list and wins.
  EXPECT_EQ(rig.pool.GetReflectObjectControl("Reflect_Object_0"), b);
  EXPECT_EQ(b->Object().GetTransform().Position(), (Vec3{2, 2, 0}));

  // A free object of another kind is not handed out: a new one is made.
  ReflectObjectController* other = rig.pool.GetReflectObjectControl("Reflect_Object_1");
  EXPECT_NE(other, b);
  EXPECT_NE(other, c);
  EXPECT_EQ(rig.pool.listReflectObjectControl.size(), 4u);
  EXPECT_EQ(rig.pool.listObstacleControl.size(), 0u);
}

TEST(PoolManager, IdentifiersMatchExactlyAndTheFirstTemplateWins) {
  PoolRig rig;
  EXPECT_EQ(rig.pool.GetReflectObjectControl("reflect_object_0"), nullptr);
  EXPECT_EQ(rig.pool.GetReflectObjectControl("Reflect_Object_0 "), nullptr);
  EXPECT_EQ(rig.pool.GetReflectObjectControl(""), nullptr);
  EXPECT_EQ(rig.pool.GetObstacleControl("Reflect_Object_0"), nullptr);
  // A failed request must leave nothing behind in the list.
  EXPECT_TRUE(rig.pool.listReflectObjectControl.empty());
  EXPECT_EQ(rig.pool.FindReflectObjectPrefab("Reflect_Object_1"),
            rig.pool.listReflectObjectControlPrefab[1]);
}

TEST(PoolManager, DotsCloneAtTheTemplatesPoseAndAreReused) {
  PoolRig rig;
  SceneObject* first = &rig.pool.GetDotPathObject();
  EXPECT_FALSE(first->ActiveInHierarchy());
  // Unlike reflect objects, dots keep the position of their template.
  EXPECT_EQ(first->GetTransform().Position(), (Vec3{1, 1, 0}));
  EXPECT_EQ(&rig.pool.GetDotPathObject(), first);  // still free
  first->SetActive(true);
  SceneObject* second = &rig.pool.GetDotPathObject();
  EXPECT_NE(second, first);
  EXPECT_EQ(rig.pool.listDotPathObject, (std::vector<SceneObject*>{first, second}));
}

TEST(PoolManager, ANewerPoolReplacesTheOlder) {
  PoolRig rig;
  EXPECT_EQ(PoolManager::Instance(rig.h.engine), &rig.pool);
  SceneObject& older = rig.pool.Object();
  PoolManager& newer = rig.h.engine.CreateObject("Pool 2").AddComponent<PoolManager>();
  // No frame is stepped after the second pool is added, so the handover must already be complete
  // when AddComponent returns.
  EXPECT_EQ(PoolManager::Instance(rig.h.engine), &newer);
  EXPECT_TRUE(older.IsDestroyed());
}

}  // namespace

}  // namespace Zendrix
