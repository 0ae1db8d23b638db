/*
 * Checks the templates that CreateObjectTemplates puts into an engine, with a fresh harness per
 * test so that no object carries over. The templates themselves are checked for names, layers,
 * collider thickness and colours. Clones are then made from them, to look at the sprites of an
 * obstacle's parts and to see that a copy refers to its own components and is found by physics
 * queries. NarrowestWidth gives the thickness checks one measure for every collider shape.
 */
#include "game/scenes/object_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "game/objects/hint_controller.h"
#include "game/objects/layers.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/math/color_difference.h"
#include "platform/physics/collider.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "tests/support/harness.h"

namespace Zendrix {

using platform::ColliderShape;
using platform::Vec2;

namespace {

// Narrowest width of a collider shape at scale 1.
float NarrowestWidth(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::kCircle:
      return 2 * s.radius;
    case ColliderShape::Kind::kBox:
    case ColliderShape::Kind::kCapsule:
      return std::min(s.size.x, s.size.y);
    // Leaves the switch for the edge loop below; the other kinds have already returned.
    case ColliderShape::Kind::kPolygon:
      break;
  }
  // A convex polygon is narrowest across one of its edges.
  float narrowest = std::numeric_limits<float>::max();
  for (int i = 0; i < s.pointCount; ++i) {
    // The modulo joins the last point back to the first, so the closing edge is measured too.
    const Vec2 a = s.points[i], b = s.points[(i + 1) % s.pointCount];
    // The edge turned by a quarter and brought to length 1, so that the dot products below are
    // distances. Its sign does not matter, since only hi - lo is used.
    const Vec2 n = Vec2{b.y - a.y, a.x - b.x}.Normalized();
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (int j = 0; j < s.pointCount; ++j) {
      lo = std::min(lo, Vec2::Dot(n, s.points[j]));
      hi = std::max(hi, Vec2::Dot(n, s.points[j]));
    }
    // The spread of the points along the normal is the width across this edge. A 2 by 1 rectangle
    // gives 1 across its long edges and 2 across its short ones, so 1 is kept.
    narrowest = std::min(narrowest, hi - lo);
  }
  return narrowest;
}

TEST(ObjectTemplates, EveryKindIsNamedInOrderOnItsLayerAndThickEnough) {
  testing_support::Harness h;
  scenes::ObjectTemplates t = scenes::CreateObjectTemplates(h.engine);
  // Lower bounds only, so kinds can be added without touching this test.
  ASSERT_GE(t.reflectObjects.size(), 6u);
  ASSERT_GE(t.obstacles.size(), 4u);

  std::set<std::pair<int, float>> looks;  // collider kind and narrowest width, per kind
  for (size_t i = 0; i < t.reflectObjects.size(); ++i) {
    const ReflectObjectController& r = *t.reflectObjects[i];
    SCOPED_TRACE(r.reflectObjectID);
    // The number in the ID is the position in the list, so a kind inserted in the middle renames
    // those after it.
    EXPECT_EQ(r.reflectObjectID, "Reflect_Object_" + std::to_string(i));
    // Asserted, not expected, because the lines below dereference both pointers.
    ASSERT_NE(r.spriteRenderer, nullptr);
    ASSERT_NE(r.reflectObjectCollider, nullptr);
    EXPECT_EQ(r.spriteRenderer, r.Object().GetComponent<platform::Sprite>());
    EXPECT_EQ(r.reflectObjectCollider->Layer(), layers::kReflectLayer);
    EXPECT_TRUE(r.reflectObjectCollider->IsEnabled());
    const ColliderShape& shape = r.reflectObjectCollider->Shape();
    EXPECT_GE(NarrowestWidth(shape), 0.4f);
    looks.insert({static_cast<int>(shape.kind), NarrowestWidth(shape)});
  }
  // The set drops repeats, so the sizes match only if every kind differs in collider shape or
  // narrowest width.
  EXPECT_EQ(looks.size(), t.reflectObjects.size());  // no two kinds alike
  for (size_t i = 0; i < t.obstacles.size(); ++i) {
    const ObstacleController& o = *t.obstacles[i];
    SCOPED_TRACE(o.obstacleID);
    EXPECT_EQ(o.obstacleID, "Obstacle_" + std::to_string(i));
    ASSERT_NE(o.obstacleCollider, nullptr);
    EXPECT_EQ(o.obstacleCollider->Layer(), layers::kObstacleLayer);
    EXPECT_GE(NarrowestWidth(o.obstacleCollider->Shape()), 0.4f);
  }
  ASSERT_NE(t.dotPath, nullptr);
  ASSERT_NE(t.hintMarker, nullptr);
  ASSERT_NE(t.hintMarker->spriteRenderer, nullptr);
  EXPECT_EQ(t.hintMarker->spriteRenderer->GetTexture(),
            platform::ShapeTexture(platform::Shape::kRing));
}

// Reflect objects are white until the level colours them; obstacles are a cool, nearly grey
// slate in every part, so they never pass for a reflect object of any colour.
TEST(ObjectTemplates, ObstaclesLookNeutralAndReflectObjectsTakeTheLevelsColour) {
  testing_support::Harness h;
  scenes::ObjectTemplates t = scenes::CreateObjectTemplates(h.engine);
  for (ReflectObjectController* r : t.reflectObjects) {
    EXPECT_EQ(r->spriteRenderer->Color(), (platform::Rgba{1, 1, 1, 1})) << r->reflectObjectID;
    EXPECT_NE(r->spriteRenderer->GetTexture(), nullptr) << r->reflectObjectID;
  }
  for (ObstacleController* o : t.obstacles) {
    SCOPED_TRACE(o->obstacleID);
    platform::SceneObject& clone = h.engine.Clone(o->Object());
    int sprites = 0;
    auto check = [&](platform::SceneObject& part) {
      for (const auto& c : part.Components()) {
        if (auto* sprite = dynamic_cast<platform::Sprite*>(c.get())) {
          const platform::Lab k = platform::ToLab(sprite->Color());
          // The distance from grey in the a-b plane; lightness is left out, so a slate may be dark
          // or pale. For a = -3 and b = -12 it is about 12.4, which passes.
          EXPECT_LT(std::hypot(k.a, k.b), 16.0) << "chroma";
          ++sprites;
        }
      }
    };
    check(clone);
    // Covers the object and its direct children; a sprite nested deeper would not be checked.
    for (platform::Transform* child : clone.GetTransform().Children()) check(child->Object());
    // Without this count, an obstacle with no sprite at all would pass the colour check.
    EXPECT_GE(sprites, 2);  // a rim and a body
  }
}

// A clone whose pointers still led to the template would colour or move the wrong object, so each
// pointer is compared with the component found on the clone itself. The ID, in contrast, has to
// stay that of the template.
TEST(ObjectTemplates, ClonesAreWiredToTheirOwnParts) {
  testing_support::Harness h;
  scenes::ObjectTemplates t = scenes::CreateObjectTemplates(h.engine);
  for (ReflectObjectController* tmpl : t.reflectObjects) {
    platform::SceneObject& clone = h.engine.Clone(tmpl->Object());
    auto* r = clone.GetComponent<ReflectObjectController>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reflectObjectID, tmpl->reflectObjectID);
    EXPECT_EQ(r->spriteRenderer, clone.GetComponent<platform::Sprite>());
    EXPECT_EQ(r->reflectObjectCollider, clone.GetComponent<platform::Collider>());
    // Reflect clones left active could turn up in the kReflectMask query of the second loop, which
    // expects nothing.
    clone.SetActive(false);
  }
  for (ObstacleController* tmpl : t.obstacles) {
    platform::SceneObject& clone = h.engine.Clone(tmpl->Object());
    auto* o = clone.GetComponent<ObstacleController>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->obstacleCollider, clone.GetComponent<platform::Collider>());
    // Found where it stands, on its own layer only.
    EXPECT_EQ(platform::Physics::OverlapCircle(h.engine, {0, 0}, 0.05f, layers::kObstacleMask),
              o->obstacleCollider);
    EXPECT_EQ(platform::Physics::OverlapCircle(h.engine, {0, 0}, 0.05f, layers::kReflectMask),
              nullptr);
    // The next kind is looked up at the same spot, and this clone could be found in its place.
    clone.SetActive(false);
  }
}

}  // namespace

}  // namespace Zendrix
