// Collision queries against hand-worked geometry, and against an independent
// exact reference for many random casts.
#include "platform/physics/collision_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::CastHit;
using platform::ColliderDef;
using platform::ColliderId;
using platform::ColliderPose;
using platform::ColliderShape;
using platform::CollisionWorld;
using platform::Vec2;

// The bar every query result has to clear against exact geometry.
constexpr float kTol = 1e-4f;
constexpr float kS2 = 1.41421356f;  // sqrt 2
constexpr float kH = 0.70710678f;   // sqrt 1/2

Vec2 Unit(Vec2 v) {
  return v.Normalized();
}

::testing::AssertionResult Near(const char* what, Vec2 got, Vec2 want, float tol = kTol) {
  // Each axis is compared on its own. A NaN makes the comparison false and so ends up in the
  // failure branch.
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " is (" << got.x << ", " << got.y
                                       << "), expected (" << want.x << ", " << want.y << ")";
}

// Shapes of the table. Box: x 0..2, y 1.5..2.5.
const ColliderDef kBox{.shape = ColliderShape::Box({2, 1}), .pose = {.position = {1, 2}}};
// A 2x2 square turned 45 degrees: corners at (+-sqrt2, 0) and (0, +-sqrt2).
const ColliderDef kDiamond{.shape = ColliderShape::Box({2, 2}), .pose = {.rotation = 45}};
const ColliderDef kCircle{.shape = ColliderShape::Circle(1)};
// Radius 0.5 around the segment (0, -1)..(0, 1).
const ColliderDef kCapsule{
    .shape = ColliderShape::Capsule({1, 3}, platform::CapsuleDirection::kVertical)};
// Radius 0.5 around the segment (-1, 0)..(1, 0).
const ColliderDef kFlatCapsule{
    .shape = ColliderShape::Capsule({3, 1}, platform::CapsuleDirection::kHorizontal)};
// Corners run counter-clockwise; the slope is the line x + y = 2.
const ColliderDef kTriangle{.shape = ColliderShape::Polygon({{0, 0}, {2, 0}, {0, 2}})};

// Replaces the whole pose and merges nothing: With(kBox, {.scale = ...}) loses kBox's position (1,
// 2) and sits at the origin unless a position is given again.
ColliderDef With(ColliderDef def, ColliderPose pose) {
  def.pose = pose;
  return def;
}

// One cast and the answer worked out by hand. A row for a miss stops after `hit`, since the wanted
// values below are only read for hits.
struct CastCase {
  std::string name;
  ColliderDef collider;
  Vec2 origin;
  float radius;
  Vec2 dir;
  float distance;
  bool hit;
  // Distance the ball's centre travels until first contact; for a hit it is 0 when the ball starts
  // in contact.
  float wantDistance = 0;
  // Unit normal pointing from the collider towards the ball. With the ball's centre inside the
  // shape there is no such side, so it is the reversed cast direction.
  Vec2 wantNormal{};
  // Where the ball meets the collider's surface, or the cast's origin when that lies inside the
  // shape.
  Vec2 wantPoint{};
};

TEST(CircleCast, MatchesExactGeometry) {
  // The ball touches the corner when its centre is 0.25 away: 0.25 squared less 0.15 squared is
  // 0.04, so 0.2 short of x 0. From x -1 that leaves a travel of 0.8.
  const float cornerX = std::sqrt(0.0625f - 0.0225f);  // 0.2: ball 0.15 above a corner
  const float circleX = std::sqrt(1.44f - 0.25f);      // radius 1 + 0.2, 0.5 off axis
  // Comes to only about 0.155. So close to a tangent, a small error in height moves the contact a
  // long way, which makes this a hard row for precision.
  const float grazeX = std::sqrt(1.44f - 1.4161f);     // 1.19 off axis, nearly tangent
  // At contact the centres are 0.5 + 0.25 = 0.75 apart, with the cap's centre at y 1 and the ball
  // at 1.3; the travel is about 2 - 0.687 = 1.313.
  const float capX = std::sqrt(0.5625f - 0.09f);       // cap centre 0.3 below the ball

  // Columns follow CastCase. The oblique box row shows the working: the centre has to go from x -1
  // to -0.25, and at 45 degrees 0.75 sideways is 0.75 * sqrt 2 along the path, ending at y 1.75.
  // The scaled rows fix how poses act on shapes: offsets scale and mirror with the pose, so the
  // offset box with scale x -2 covers x -2..0, and a circle takes the larger absolute scale, so
  // radius 0.5 under (1, -3) becomes 1.5.
  const std::vector<CastCase> cases = {
      // Box.
      {"box face head-on", kBox, {-1, 2}, 0.25f, {1, 0}, 3, true, 0.75f, {-1, 0}, {0, 2}},
      {"box face oblique",
       kBox,
       {-1, 1},
       0.25f,
       Unit({1, 1}),
       3,
       true,
       0.75f * kS2,
       {-1, 0},
       {0, 1.75f}},
      {"box corner",
       kBox,
       {-1, 2.65f},
       0.25f,
       {1, 0},
       3,
       true,
       1 - cornerX,
       {-cornerX / 0.25f, 0.6f},
       {0, 2.5f}},
      {"box top face from above",
       kBox,
       {1.5f, 4},
       0.25f,
       {0, -1},
       3,
       true,
       1.25f,
       {0, 1},
       {1.5f, 2.5f}},
      {"box passes just above", kBox, {-1, 2.76f}, 0.25f, {1, 0}, 3, false},
      {"box cast too short", kBox, {-1, 2}, 0.25f, {1, 0}, 0.74f, false},
      {"box cast just long enough",
       kBox,
       {-1, 2},
       0.25f,
       {1, 0},
       0.7501f,
       true,
       0.75f,
       {-1, 0},
       {0, 2}},
      {"box behind the cast", kBox, {-1, 2}, 0.25f, {-1, 0}, 3, false},
      {"box start touching", kBox, {-0.25f, 2}, 0.25f, {1, 0}, 3, true, 0, {-1, 0}, {0, 2}},
      // Leaving a collider it touches: the cast looks past it rather than turning the ball back.
      {"box start touching, moving away", kBox, {-0.25f, 2}, 0.25f, {-1, 0}, 3, false},
      {"box start overlapping", kBox, {-0.1f, 2}, 0.25f, {0, 1}, 3, true, 0, {-1, 0}, {0, 2}},
      {"box start overlapping a corner",
       kBox,
       {-0.12f, 2.66f},
       0.25f,
       {1, 0},
       3,
       true,
       0,
       {-0.6f, 0.8f},
       {0, 2.5f}},
      {"box start inside", kBox, {1, 2}, 0.25f, Unit({1, 1}), 3, true, 0, {-kH, -kH}, {1, 2}},
      {"box zero-length cast", kBox, {-0.1f, 2}, 0.25f, {1, 0}, 0, true, 0, {-1, 0}, {0, 2}},
      {"box ray (radius 0)", kBox, {-1, 2}, 0, {1, 0}, 3, true, 1, {-1, 0}, {0, 2}},
      // Rotated box.
      {"diamond corner",
       kDiamond,
       {-3, 0},
       0.25f,
       {1, 0},
       5,
       true,
       3 - kS2 - 0.25f,
       {-1, 0},
       {-kS2, 0}},
      {"diamond face",
       kDiamond,
       {-3, 0.5f},
       0.25f,
       {1, 0},
       5,
       true,
       3.5f - 1.25f * kS2,
       {-kH, kH},
       {0.5f - 1.25f * kS2 + 0.25f * kH, 0.5f - 0.25f * kH}},
      {"diamond from below",
       kDiamond,
       {0, -3},
       0.25f,
       {0, 1},
       5,
       true,
       3 - kS2 - 0.25f,
       {0, -1},
       {0, -kS2}},
      {"diamond missed", kDiamond, {-3, 1.8f}, 0.25f, {1, 0}, 5, false},
      // Circle.
      {"circle off axis",
       kCircle,
       {-3, 0.5f},
       0.2f,
       {1, 0},
       5,
       true,
       3 - circleX,
       {-circleX / 1.2f, 0.5f / 1.2f},
       {-circleX / 1.2f, 0.5f / 1.2f}},
      {"circle nearly grazed",
       kCircle,
       {-3, 1.19f},
       0.2f,
       {1, 0},
       5,
       true,
       3 - grazeX,
       {-grazeX / 1.2f, 1.19f / 1.2f},
       {-grazeX / 1.2f, 1.19f / 1.2f}},
      {"circle grazed past", kCircle, {-3, 1.21f}, 0.2f, {1, 0}, 5, false},
      {"circle head-on from above", kCircle, {0, 3}, 0.5f, {0, -1}, 5, true, 1.5f, {0, 1}, {0, 1}},
      {"circle start overlapping, centre outside",
       kCircle,
       {1.1f, 0},
       0.2f,
       {-1, 0},
       5,
       true,
       0,
       {1, 0},
       {1, 0}},
      {"circle start inside", kCircle, {0.3f, 0}, 0.2f, {0, 1}, 5, true, 0, {0, -1}, {0.3f, 0}},
      // Capsule.
      {"capsule side", kCapsule, {-2, 0}, 0.25f, {1, 0}, 5, true, 1.25f, {-1, 0}, {-0.5f, 0}},
      {"capsule end cap",
       kCapsule,
       {-2, 1.3f},
       0.25f,
       {1, 0},
       5,
       true,
       2 - capX,
       {-capX / 0.75f, 0.4f},
       {-capX / 1.5f, 1.2f}},
      {"capsule from above", kCapsule, {0, 3}, 0.25f, {0, -1}, 5, true, 1.25f, {0, 1}, {0, 1.5f}},
      {"capsule passes the cap", kCapsule, {-2, 1.76f}, 0.25f, {1, 0}, 5, false},
      {"horizontal capsule from above",
       kFlatCapsule,
       {0.5f, 2},
       0.25f,
       {0, -1},
       5,
       true,
       1.25f,
       {0, 1},
       {0.5f, 0.5f}},
      {"horizontal capsule end",
       kFlatCapsule,
       {3, 0},
       0.25f,
       {-1, 0},
       5,
       true,
       1.25f,
       {1, 0},
       {1.5f, 0}},
      // Triangle (0,0) (2,0) (0,2).
      {"triangle slope",
       kTriangle,
       {3, 3},
       0.25f,
       Unit({-1, -1}),
       5,
       true,
       2 * kS2 - 0.25f,
       {kH, kH},
       {1, 1}},
      {"triangle left side", kTriangle, {-1, 1}, 0.25f, {1, 0}, 5, true, 0.75f, {-1, 0}, {0, 1}},
      {"triangle sharp corner", kTriangle, {4, 0}, 0.25f, {-1, 0}, 5, true, 1.75f, {1, 0}, {2, 0}},
      {"triangle slope, not reached", kTriangle, {3, 3}, 0.25f, Unit({-1, -1}), 2.5f, false},
      {"triangle start inside",
       kTriangle,
       {0.5f, 0.5f},
       0.25f,
       {1, 0},
       5,
       true,
       0,
       {-1, 0},
       {0.5f, 0.5f}},
      // Scaled and moved shapes.
      {"box scaled 2 x 0.5",
       With(kBox, {.scale = {2, 0.5f}}),
       {0, 2},
       0.25f,
       {0, -1},
       5,
       true,
       1.5f,
       {0, 1},
       {0, 0.25f}},
      {"box offset scaled",
       {.shape = ColliderShape::Box({1, 1}, {0.5f, 0}), .pose = {.scale = {2, 1}}},
       {-1, 0},
       0.25f,
       {1, 0},
       5,
       true,
       0.75f,
       {-1, 0},
       {0, 0}},
      {"box offset mirrored",
       {.shape = ColliderShape::Box({1, 1}, {0.5f, 0}), .pose = {.scale = {-2, 1}}},
       {1, 0},
       0.25f,
       {-1, 0},
       5,
       true,
       0.75f,
       {1, 0},
       {0, 0}},
      {"circle offset, non-uniform scale",
       {.shape = ColliderShape::Circle(0.5f, {0.5f, 0}),
        .pose = {.position = {1, 1}, .scale = {2, 1}}},
       {2, 4},
       0.25f,
       {0, -1},
       5,
       true,
       1.75f,
       {0, 1},
       {2, 2}},
      {"circle scaled by a negative y",
       {.shape = ColliderShape::Circle(0.5f), .pose = {.scale = {1, -3}}},
       {-3, 0},
       0.25f,
       {1, 0},
       5,
       true,
       1.25f,
       {-1, 0},
       {-1.5f, 0}},
      {"capsule scaled",
       With(kCapsule, {.scale = {2, 2}}),
       {0, 5},
       0.25f,
       {0, -1},
       5,
       true,
       1.75f,
       {0, 1},
       {0, 3}},
      {"capsule turned 90 degrees",
       With(kCapsule, {.rotation = 90}),
       {3, 0},
       0.25f,
       {-1, 0},
       5,
       true,
       1.25f,
       {1, 0},
       {1.5f, 0}},
      {"triangle scaled and turned",
       With(kTriangle, {.rotation = 90, .scale = {2, 2}}),
       {-5, 5},
       0.25f,
       Unit({1, -1}),
       8,
       true,
       3 * kS2 - 0.25f,
       {-kH, kH},
       {-2, 2}},
      {"triangle turned past a full spin",
       With(kTriangle, {.rotation = 720 + 90}),
       {-5, 5},
       0.25f,
       Unit({1, -1}),
       8,
       true,
       4 * kS2 - 0.25f,
       {-kH, kH},
       {-1, 1}},
      {"box moved",
       With(kBox, {.position = {10, -3}}),
       {7, -3},
       0.25f,
       {1, 0},
       5,
       true,
       1.75f,
       {-1, 0},
       {9, -3}},
  };

  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld world;
    // Its address is the marker; the world has to hand the same pointer back in the hit.
    int tag = 7;
    ColliderDef def = c.collider;
    def.user = &tag;
    ColliderId id = world.Add(def);
    ASSERT_TRUE(id);
    std::optional<CastHit> hit = world.CircleCast(c.origin, c.radius, c.dir, c.distance);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (!hit) continue;
    EXPECT_EQ(hit->collider, id);
    EXPECT_EQ(hit->user, &tag);
    EXPECT_NEAR(hit->distance, c.wantDistance, kTol);
    EXPECT_TRUE(Near("normal", hit->normal, c.wantNormal));
    EXPECT_TRUE(Near("point", hit->point, c.wantPoint));
    EXPECT_NEAR(hit->normal.Length(), 1.0f, 1e-5f);
  }
}

struct OverlapCase {
  std::string name;
  ColliderDef collider;
  Vec2 centre;
  float radius;
  bool hit;
};

TEST(OverlapCircle, MatchesExactGeometry) {
  // Contact without overlap counts as a hit. Pairs of rows bracket the limit: at x -0.25 a ball of
  // radius 0.25 just touches the face, at -0.2502 it does not. The rows marked as inside the
  // bounds overlap the shape's bounding box but not the shape: at (-0.16, 2.7) the corner is about
  // 0.256 away. A test on bounding boxes alone would get them wrong.
  const std::vector<OverlapCase> cases = {
      {"box touching a face", kBox, {-0.25f, 2}, 0.25f, true},
      {"box just clear of a face", kBox, {-0.2502f, 2}, 0.25f, false},
      {"box touching a corner", kBox, {-0.15f, 2.7f}, 0.25f, true},
      {"box clear of a corner, inside its bounds", kBox, {-0.16f, 2.7f}, 0.25f, false},
      {"box centre inside", kBox, {1, 2}, 0.01f, true},
      {"box point probe inside", kBox, {1.9f, 2.4f}, 0, true},
      {"diamond clear of a face, inside its bounds", kDiamond, {1, 1}, 0.25f, false},
      {"diamond touching a face", kDiamond, {1.25f * kH, 1.25f * kH}, 0.25f, true},
      {"circle touching", kCircle, {1.2f, 0}, 0.2f, true},
      {"circle just clear", kCircle, {1.2002f, 0}, 0.2f, false},
      {"circle clear on a diagonal", kCircle, {0.9f, 0.9f}, 0.2f, false},
      {"capsule touching the cap", kCapsule, {0, 1.75f}, 0.25f, true},
      {"capsule clear beside the cap", kCapsule, {0.6f, 1.6f}, 0.25f, false},
      {"triangle clear of the slope", kTriangle, {1.3f, 1.3f}, 0.25f, false},
      {"triangle touching the slope", kTriangle, {1 + 0.25f * kH, 1 + 0.25f * kH}, 0.25f, true},
      {"scaled box reaches further",
       With(kBox, {.position = {1, 2}, .scale = {2, 1}}),
       {-1.2f, 2},
       0.25f,
       true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld world;
    ColliderId id = world.Add(c.collider);
    auto hit = world.OverlapCircle(c.centre, c.radius);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (hit) {
      EXPECT_EQ(hit->collider, id);
    }
  }
}

TEST(CollisionWorld, LayerMasksAndTheSwitchFilterEveryQuery) {
  CollisionWorld world;
  // Three boxes across the cast's path: x 0..1 (layer 8), 2..3 (layer 9), 4..5 (layer 2).
  ColliderId near =
      world.Add({.shape = ColliderShape::Box({1, 1}), .layer = 8, .pose = {.position = {0.5f, 0}}});
  ColliderId mid =
      world.Add({.shape = ColliderShape::Box({1, 1}), .layer = 9, .pose = {.position = {2.5f, 0}}});
  ColliderId far =
      world.Add({.shape = ColliderShape::Box({1, 1}), .layer = 2, .pose = {.position = {4.5f, 0}}});
  ASSERT_TRUE(near && mid && far);

  // Returns the empty id on a miss, so hits and misses can be compared in one way. The ball starts
  // left of the boxes and travels far enough to pass all three.
  auto castHits = [&](platform::LayerMask mask) -> ColliderId {
    auto hit = world.CircleCast({-2, 0}, 0.25f, {1, 0}, 10, mask);
    return hit ? hit->collider : ColliderId{};
  };
  auto overlapHits = [&](Vec2 at, platform::LayerMask mask) -> ColliderId {
    auto hit = world.OverlapCircle(at, 0.25f, mask);
    return hit ? hit->collider : ColliderId{};
  };

  EXPECT_EQ(castHits(platform::kAllLayers), near);
  // Bit 9 alone: the nearer box is skipped, not treated as something that blocks the way.
  EXPECT_EQ(castHits(1u << 9), mid);
  EXPECT_EQ(castHits((1u << 9) | (1u << 2)), mid);
  EXPECT_EQ(castHits(1u << 2), far);
  EXPECT_EQ(castHits(0), ColliderId{});
  EXPECT_EQ(overlapHits({4.5f, 0}, platform::kDefaultLayerMask), ColliderId{})
      << "layer 2 is left out";
  EXPECT_EQ(overlapHits({4.5f, 0}, platform::kAllLayers), far);
  EXPECT_EQ(overlapHits({0.5f, 0}, 1u << 9), ColliderId{});

  // Switched off: the cast goes through it to the next one, the overlap misses it.
  ASSERT_TRUE(world.SetEnabled(near, false));
  EXPECT_FALSE(world.IsEnabled(near));
  EXPECT_EQ(castHits(platform::kAllLayers), mid);
  EXPECT_EQ(overlapHits({0.5f, 0}, platform::kAllLayers), ColliderId{});
  ASSERT_TRUE(world.SetEnabled(near, true));
  EXPECT_EQ(castHits(platform::kAllLayers), near);

  // A new layer takes effect at once; layer 31 is the top bit.
  ASSERT_TRUE(world.SetLayer(near, 31));
  EXPECT_EQ(world.GetLayer(near), 31);
  EXPECT_EQ(castHits(1u << 31), near);
  EXPECT_EQ(castHits(1u << 8), ColliderId{});
  // Layers run from 0 to 31; a refused call leaves the layer at 31.
  EXPECT_FALSE(world.SetLayer(near, 32));
  EXPECT_FALSE(world.SetLayer(near, -1));
  EXPECT_EQ(world.GetLayer(near), 31);
}

// One box goes through all the steps, so each check builds on the pose and shape left by those
// before it.
TEST(CollisionWorld, SetPoseMovesTurnsAndScales) {
  CollisionWorld world;
  ColliderId box = world.Add({.shape = ColliderShape::Box({1, 1})});
  ASSERT_TRUE(box);

  // A short move stays inside the broad phase's margin; a long one leaves it.
  // Both must be seen exactly.
  for (float x : {0.03f, 0.5f, 20.0f, -7.25f}) {
    SCOPED_TRACE(x);
    ASSERT_TRUE(world.SetPose(box, {.position = {x, 0}}));
    // The ball starts 3 to the left of wherever the box went, so the answer is 3 - 0.5 - 0.25 =
    // 2.25 for each x.
    auto hit = world.CircleCast({x - 3, 0}, 0.25f, {1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.25f, kTol);
    // Contact is at 0.5 + 0.25 = 0.75 from the centre; 0.76 and 0.74 lie just either side of it.
    EXPECT_FALSE(world.OverlapCircle({x - 0.76f, 0}, 0.25f));
    EXPECT_TRUE(world.OverlapCircle({x - 0.74f, 0}, 0.25f));
  }
  // The old place is empty.
  EXPECT_FALSE(world.OverlapCircle({0, 0}, 0.25f));
  EXPECT_FALSE(world.CircleCast({-3, 0}, 0.25f, {1, 0}, 5));

  // Turned 45 degrees, the corner points at the ball.
  ASSERT_TRUE(world.SetPose(box, {.position = {0, 0}, .rotation = 45}));
  auto hit = world.CircleCast({-3, 0}, 0.25f, {1, 0}, 5);
  ASSERT_TRUE(hit);
  // A unit box turned 45 degrees reaches sqrt 1/2 along x, about 0.707, instead of 0.5.
  EXPECT_NEAR(hit->distance, 3 - kH - 0.25f, kTol);

  // Scaled up three times, turned back.
  ASSERT_TRUE(world.SetPose(box, {.position = {0, 0}, .rotation = 0, .scale = {3, 3}}));
  hit = world.CircleCast({-3, 0}, 0.25f, {1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.25f, kTol);
  EXPECT_EQ(world.GetPose(box)->scale, (Vec2{3, 3}));

  // A new shape replaces the old one in place.
  ASSERT_TRUE(world.SetShape(box, ColliderShape::Circle(0.5f)));
  hit = world.CircleCast({-3, 0}, 0.25f, {1, 0}, 5);
  ASSERT_TRUE(hit);
  // The pose outlives the shape: radius 0.5 under the scale of 3 still set is 1.5.
  EXPECT_NEAR(hit->distance, 3 - 1.5f - 0.25f, kTol);

  // A pose with a non-finite number is refused and the old pose stays.
  EXPECT_FALSE(world.SetPose(box, {.position = {NAN, 0}}));
  EXPECT_FALSE(world.SetPose(box, {.rotation = INFINITY}));
  // Scale 3 and not the default 1 shows that neither refused pose was stored.
  EXPECT_EQ(world.GetPose(box)->scale, (Vec2{3, 3}));
  EXPECT_TRUE(world.OverlapCircle({0, 0}, 0.1f));
}

TEST(CollisionWorld, NearestHitWinsAndTiesGoToTheFirstAdded) {
  // Two boxes on the path, added far one first: the near one is hit.
  {
    CollisionWorld world;
    // Added first, so a world that simply returned its oldest match would fail here.
    ColliderId far = world.Add({.shape = ColliderShape::Box({1, 1}), .pose = {.position = {3, 0}}});
    ColliderId near =
        world.Add({.shape = ColliderShape::Box({1, 1}), .pose = {.position = {1, 0}}});
    auto hit = world.CircleCast({-1, 0}, 0.25f, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, 1.25f, kTol);
    world.Remove(near);
    hit = world.CircleCast({-1, 0}, 0.25f, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
  }
  // Same face, same distance, many copies: always the oldest one still there.
  CollisionWorld world;
  // Kept in order of adding, which makes ids[removed] the oldest box left after that many
  // removals.
  std::vector<ColliderId> ids;
  for (int i = 0; i < 12; ++i)
    ids.push_back(world.Add({.shape = ColliderShape::Box({1, 1}), .pose = {.position = {1, 0}}}));
  for (int removed = 0; removed < 11; ++removed) {
    SCOPED_TRACE(removed);
    auto hit = world.CircleCast({-1, 0}, 0.25f, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[removed]);
    auto over = world.OverlapCircle({1, 0}, 0.1f);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->collider, ids[removed]);
    // Starting inside all the boxes puts each at distance 0, a tie that is again settled by age.
    auto inside = world.CircleCast({1, 0}, 0.1f, {1, 0}, 10);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->collider, ids[removed]);
    world.Remove(ids[removed]);
  }
}

// An id names one collider for its whole life: removing others must not shift it, and once its own
// collider is gone it must fail even if the slot is taken again.
TEST(CollisionWorld, IdsSurviveOtherRemovalsAndDieWithTheirOwn) {
  CollisionWorld world;
  int a = 1, b = 2, c = 3;
  ColliderId ia =
      world.Add({.shape = ColliderShape::Circle(0.5f), .pose = {.position = {0, 0}}, .user = &a});
  ColliderId ib =
      world.Add({.shape = ColliderShape::Circle(0.5f), .pose = {.position = {5, 0}}, .user = &b});
  world.Add({.shape = ColliderShape::Circle(0.5f), .pose = {.position = {10, 0}}, .user = &c});
  ASSERT_EQ(world.Count(), 3);

  ASSERT_TRUE(world.Remove(ib));
  EXPECT_FALSE(world.Remove(ib));
  EXPECT_FALSE(world.Contains(ib));
  EXPECT_EQ(world.Count(), 2);
  EXPECT_EQ(world.OverlapCircle({10, 0}, 0.1f).value().user, &c);
  EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f).value().user, &a);
  EXPECT_FALSE(world.OverlapCircle({5, 0}, 0.1f));

  // The freed slot is reused, but the old id does not come back to life.
  int d = 4;
  ColliderId id =
      world.Add({.shape = ColliderShape::Circle(0.5f), .pose = {.position = {5, 0}}, .user = &d});
  ASSERT_TRUE(id);
  // An id is an index plus a generation, so a reused index still gives an id that compares
  // unequal.
  EXPECT_NE(id, ib);
  EXPECT_FALSE(world.Contains(ib));
  EXPECT_FALSE(world.SetPose(ib, {.position = {0, 7}}));
  // If the stale id reached the slot's new owner, the IsEnabled check on `id` below would fail.
  EXPECT_FALSE(world.SetEnabled(ib, false));
  EXPECT_EQ(world.GetUser(ib), nullptr);
  EXPECT_EQ(world.GetPose(ib), nullptr);
  EXPECT_TRUE(world.IsEnabled(id));
  EXPECT_EQ(world.OverlapCircle({5, 0}, 0.1f).value().user, &d);
  EXPECT_TRUE(world.SetUser(ia, &b));
  EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f).value().user, &b);
  // The default id is the empty one that failed calls return, and names no collider.
  EXPECT_FALSE(world.Contains(ColliderId{}));
  EXPECT_FALSE(world.SetPose(ColliderId{}, {}));
  EXPECT_FALSE(world.SetPose(ColliderId{.index = 99, .generation = 1}, {}));
}

// Bad input is turned down without throwing and leaves the world as it was: Add gives the empty
// id, setters give false, queries give no hit.
TEST(CollisionWorld, RefusesBadShapesAndQueries) {
  struct Bad {
    std::string name;
    ColliderShape shape;
    // Part of the text CheckShape has to return for this shape.
    std::string message;
  };
  std::vector<Vec2> nine(9, Vec2{1, 1});
  const std::vector<Bad> bad = {
      {"two-point polygon", ColliderShape::Polygon({{0, 0}, {1, 0}}), "3 to 8 points"},
      {"nine-point polygon", ColliderShape::Polygon(nine), "3 to 8 points"},
      {"polygon with NaN", ColliderShape::Polygon({{0, 0}, {1, NAN}, {0, 1}}),
       "polygon collider point"},
      {"negative radius", ColliderShape::Circle(-1), "circle collider radius"},
      {"infinite box", ColliderShape::Box({INFINITY, 1}), "box or capsule collider size"},
      {"negative capsule", ColliderShape::Capsule({1, -2}, platform::CapsuleDirection::kVertical),
       "box or capsule collider size"},
      {"NaN offset", ColliderShape::Circle(1, {NAN, 0}), "offset"},
  };
  CollisionWorld world;
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_NE(std::string(CollisionWorld::CheckShape(b.shape)).find(b.message), std::string::npos)
        << CollisionWorld::CheckShape(b.shape);
    EXPECT_FALSE(world.Add({.shape = b.shape}));
  }
  EXPECT_FALSE(world.Add({.layer = 32}));
  EXPECT_FALSE(world.Add({.pose = {.scale = {NAN, 1}}}));
  EXPECT_EQ(world.Count(), 0);

  ColliderId box = world.Add({.shape = ColliderShape::Box({1, 1})});
  ASSERT_TRUE(box);
  EXPECT_FALSE(world.SetShape(box, ColliderShape::Circle(-1)));
  EXPECT_TRUE(world.OverlapCircle({0, 0}, 0.1f)) << "a refused shape leaves the old one";

  EXPECT_FALSE(world.OverlapCircle({NAN, 0}, 1));
  EXPECT_FALSE(world.OverlapCircle({0, 0}, -1));
  // A zero vector cannot be normalised, so there is no line to cast along.
  EXPECT_FALSE(world.CircleCast({-3, 0}, 0.25f, {0, 0}, 5)) << "no direction";
  EXPECT_FALSE(world.CircleCast({-3, 0}, 0.25f, {1, NAN}, 5));
  EXPECT_FALSE(world.CircleCast({-3, 0}, 0.25f, {1, 0}, -5));
  EXPECT_FALSE(world.CircleCast({-3, 0}, 0.25f, {1, 0}, INFINITY));
  // A direction that is not unit length is normalised.
  auto hit = world.CircleCast({-3, 0}, 0.25f, {4, 0}, 5);
  ASSERT_TRUE(hit);
  // Still in world units: 3 - 0.5 - 0.25. Without normalising, the length of 4 would enter the
  // result.
  EXPECT_NEAR(hit->distance, 2.25f, kTol);

  // A shape scaled to nothing is a point and does no harm.
  ASSERT_TRUE(world.SetPose(box, {.scale = {0, 0}}));
  // The point sits at the origin, so only the ball's radius counts: 0.2 is within 0.25, 0.3 is
  // not.
  EXPECT_TRUE(world.OverlapCircle({0.2f, 0}, 0.25f));
  EXPECT_FALSE(world.OverlapCircle({0.3f, 0}, 0.25f));
  hit = world.CircleCast({-3, 0}, 0.25f, {1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.75f, kTol);
}

// --- an independent exact reference ------------------------------------------

// A convex shape in world coordinates: corners counter-clockwise, thickened by
// a radius (one corner for a circle, two for a capsule's core).
struct RefShape {
  // The winding matters: RefCast takes the right-hand side of each edge as outside.
  std::vector<Vec2> corners;
  double radius = 0;
};

// Contact at distance t along the unit direction d, with the normal (nx, ny) pointing from the
// shape to the ball's centre.
struct RefHit {
  double t;
  double nx, ny;
};

// First time the circle (o + t d, r) touches the shape, t in [0, len]; the
// boundary of the thickened shape is the offset edges plus a circle around
// every corner.
std::optional<RefHit> RefCast(const RefShape& s, Vec2 o, Vec2 d, double r, double len) {
  std::optional<RefHit> best;
  auto take = [&](double t, double nx, double ny) {
    // Keeps the earliest contact in range. Negative times are dropped, so a ball that overlaps at
    // the start gets no proper answer here and the caller has to leave such casts out.
    if (t >= 0 && t <= len && (!best || t < best->t)) best = RefHit{t, nx, ny};
  };
  // Moves the ball's radius onto the shape, which turns the ball into a point moving along a line.
  double reach = r + s.radius;
  for (Vec2 c : s.corners) {
    double px = o.x - c.x, py = o.y - c.y;
    // With d of unit length, the point is `reach` from the corner where t*t + 2*b*t + cc = 0; b is
    // half the linear factor.
    double b = px * d.x + py * d.y, cc = px * px + py * py - reach * reach;
    double disc = b * b - cc;
    if (disc < 0) continue;
    double t = -b - std::sqrt(disc);
    // The vector from corner to ball has length `reach` at contact, so the division gives a unit
    // normal.
    take(t, (px + t * d.x) / reach, (py + t * d.y) / reach);
  }
  size_t n = s.corners.size();
  // A circle's single corner has no edges. Two corners give the edge and, through the wrap, its
  // reverse, which covers both sides of a capsule.
  for (size_t i = 0; n >= 2 && i < n; ++i) {
    Vec2 a = s.corners[i], b = s.corners[(i + 1) % n];
    double ex = b.x - a.x, ey = b.y - a.y, el = std::hypot(ex, ey);
    // A capsule shrunk to a ball has two equal corners; dividing by this length would give NaN,
    // and the corner circles already cover the case.
    if (el < 1e-12) continue;
    double nx = ey / el, ny = -ex / el;  // outward for counter-clockwise corners
    double closing = nx * d.x + ny * d.y;
    // Moving along the edge or away from it: this side cannot be the one first touched.
    if (closing >= 0) continue;
    double t = ((o.x - a.x) * nx + (o.y - a.y) * ny - reach) / -closing;
    double cx = o.x + t * d.x - a.x, cy = o.y + t * d.y - a.y;
    double along = (cx * ex + cy * ey) / (el * el);
    // Outside 0..1 the contact lies past an end of the edge, where the corner circle decides.
    if (along >= 0 && along <= 1) take(t, nx, ny);
  }
  return best;
}

// Builds every shape twice, once as a ColliderDef for the world and once as corners in world
// coordinates for RefCast, and compares distance and normal wherever the two can be expected to
// agree.
TEST(CircleCast, AgreesWithAnExactReferenceOnRandomCasts) {
  // The fixed seed repeats the same sequence on each run, so a reported round can be run again.
  std::mt19937 rng(20240917);
  std::uniform_real_distribution<float> u(-1, 1);
  int compared = 0;
  float worst = 0;
  for (int round = 0; round < 3000; ++round) {
    // A random shape at a random pose.
    ColliderDef def;
    // Scales stay within 0.5 to 1.5. Never being negative, they do not flip the corner order that
    // RefCast depends on.
    def.pose = {.position = {2 * u(rng), 2 * u(rng)},
                .rotation = 180 * u(rng),
                .scale = {1 + 0.5f * u(rng), 1 + 0.5f * u(rng)}};
    double c = std::cos(def.pose.rotation * std::numbers::pi / 180),
           sn = std::sin(def.pose.rotation * std::numbers::pi / 180);
    // Takes a local point to the world by scaling, turning and moving it, in that order.
    auto place = [&](Vec2 local) {
      double x = local.x * def.pose.scale.x, y = local.y * def.pose.scale.y;
      return Vec2{static_cast<float>(def.pose.position.x + c * x - sn * y),
                  static_cast<float>(def.pose.position.y + sn * x + c * y)};
    };
    RefShape ref;
    switch (round % 4) {
      case 0: {
        Vec2 size{1 + u(rng) * 0.8f, 1 + u(rng) * 0.8f}, h = size * 0.5f;
        def.shape = ColliderShape::Box(size);
        ref.corners = {place({-h.x, -h.y}), place({h.x, -h.y}), place({h.x, h.y}),
                       place({-h.x, h.y})};
        break;
      }
      case 1: {
        float radius = 0.6f + 0.4f * u(rng);
        def.shape = ColliderShape::Circle(radius, {0.3f, -0.2f});
        ref.corners = {place({0.3f, -0.2f})};
        // A circle stays round under uneven scale and takes the larger factor: scale (0.5, 1.5)
        // and radius 0.6 give 0.9.
        ref.radius = radius * std::max(std::fabs(def.pose.scale.x), std::fabs(def.pose.scale.y));
        break;
      }
      case 2: {
        Vec2 size{0.6f + 0.3f * u(rng), 2 + u(rng)};
        def.shape = ColliderShape::Capsule(size, platform::CapsuleDirection::kVertical);
        // The capsule is shaped after scaling, so its caps stay round and take their radius from
        // the scaled width.
        float w = size.x * def.pose.scale.x, h = size.y * def.pose.scale.y;
        // Half the core's length, held at 0 when the scaled capsule is wider than tall. Dividing
        // by the y scale cancels the one place() applies: size (0.6, 2) at scale (1.5, 0.5) is 0.9
        // by 1, half the core is 0.05, and 0.1 is passed on.
        float half = std::max(0.0f, h / 2 - w / 2) / def.pose.scale.y;
        ref.corners = {place({0, -half}), place({0, half})};
        ref.radius = w / 2;
        break;
      }
      case 3: {
        std::vector<Vec2> pts = {
            {-0.8f, -0.6f}, {0.9f, -0.5f}, {0.6f, 0.4f}, {0.0f, 0.9f}, {-0.7f, 0.5f}};
        def.shape = ColliderShape::Polygon(pts);
        for (Vec2 p : pts) ref.corners.push_back(place(p));
        break;
      }
    }
    CollisionWorld world;
    ASSERT_TRUE(world.Add(def));

    // A cast from outside the shape's reach.
    Vec2 o{6 * u(rng), 6 * u(rng)};
    float r = 0.1f + 0.2f * (u(rng) + 1);
    Vec2 d = Unit({u(rng), u(rng)});
    Vec2 toward = Unit(def.pose.position - o);
    // The 0.6 keeps some scatter, and being shorter than the unit vector `toward` it cannot cancel
    // it to zero.
    if (round % 2 == 0) d = Unit(toward + d * 0.6f);  // many aimed near the shape
    float len = 8;
    // A ball that starts in contact is reported at distance 0 by the world but not by RefCast, so
    // such rounds are skipped; the 0.01 adds a margin.
    if (world.OverlapCircle(o, r + 0.01f)) continue;

    auto ref0 = RefCast(ref, o, d, r, len);
    auto got = world.CircleCast(o, r, d, len);
    if (!ref0) {
      // Only a clear miss must miss: a fatter ball also gets by.
      if (!RefCast(ref, o, d, r + 1e-3, len)) {
        EXPECT_FALSE(got) << "round " << round;
      }
      // When only the fatter ball hits, the cast is too close to call and either answer is
      // accepted.
      continue;
    }
    // Cosine of the angle at which the ball meets the surface: 1 is head-on, 0 is a tangent.
    double closing = -(ref0->nx * d.x + ref0->ny * d.y);
    if (closing < 0.05) continue;        // grazing: the distance along the line is ill-conditioned
    if (ref0->t > len - 1e-3) continue;  // at the very end a rounding may go either way
    ++compared;
    ASSERT_TRUE(got) << "round " << round << " reference t " << ref0->t;
    float err = std::fabs(got->distance - static_cast<float>(ref0->t));
    worst = std::max(worst, err);
    EXPECT_LT(err, kTol) << "round " << round;
    EXPECT_TRUE(Near("normal", got->normal,
                     {static_cast<float>(ref0->nx), static_cast<float>(ref0->ny)}, 1e-3f))
        << "round " << round;
  }
  // Without this the test could pass with nearly all rounds skipped.
  EXPECT_GT(compared, 300) << "too few random casts hit anything to compare";
  RecordProperty("compared_hits", compared);
  RecordProperty("worst_distance_error", std::to_string(worst));
}

// Many colliders moving about: the world's answer must be the best of each
// collider's own answer, whatever the broad phase did with the moves.
TEST(CollisionWorld, BroadPhaseNeverHidesTheNearestHit) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  CollisionWorld world;
  std::vector<ColliderDef> defs;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 120; ++i) {
    ColliderDef def;
    switch (i % 4) {
      case 0:
        def.shape = ColliderShape::Box({0.3f + 0.2f * (u(rng) + 1), 0.3f});
        break;
      case 1:
        def.shape = ColliderShape::Circle(0.2f);
        break;
      case 2:
        def.shape = ColliderShape::Capsule({0.2f, 0.6f}, platform::CapsuleDirection::kHorizontal);
        break;
      case 3:
        def.shape = ColliderShape::Polygon({{0, 0}, {0.4f, 0}, {0, 0.4f}});
        break;
    }
    def.layer = i % 3;
    def.pose = {.position = {3 * u(rng), 5 * u(rng)}, .rotation = 180 * u(rng)};
    defs.push_back(def);
    ids.push_back(world.Add(def));
  }
  for (int frame = 0; frame < 60; ++frame) {
    for (size_t i = 0; i < defs.size(); ++i) {
      // A reference, so defs stays equal to the poses in the world and can rebuild any collider
      // below.
      ColliderPose& p = defs[i].pose;
      // Mostly small steps, now and then a jump.
      float step = (frame + i) % 17 == 0 ? 2.0f : 0.05f;
      p.position = p.position + Vec2{step * u(rng), step * u(rng)};
      p.rotation += 10 * u(rng);
      ASSERT_TRUE(world.SetPose(ids[i], p));
    }
    for (int q = 0; q < 10; ++q) {
      Vec2 o{3 * u(rng), 5 * u(rng)};
      Vec2 d = Unit({u(rng), u(rng)});
      // Even queries see layers 0 and 1 only, so layer 2 has to be skipped there.
      platform::LayerMask mask = q % 2 ? platform::kAllLayers : 0b011u;
      auto got = world.CircleCast(o, 0.15f, d, 3, mask);
      auto over = world.OverlapCircle(o, 0.15f, mask);
      std::optional<CastHit> want;
      std::optional<size_t> wantOver;
      for (size_t i = 0; i < defs.size(); ++i) {
        if (!((mask >> defs[i].layer) & 1u)) continue;
        // With one collider there is nothing for a broad phase to choose between, so this gives
        // the collider's own answer.
        CollisionWorld single;
        single.Add(defs[i]);
        auto h = single.CircleCast(o, 0.15f, d, 3, mask);
        // Strictly nearer, so of equal distances the lowest index stays. That is the first added,
        // the one the world has to prefer.
        if (h && (!want || h->distance < want->distance)) {
          want = h;
          // The hit came from `single` and carries its id; put the shared world's id in its place.
          want->collider = ids[i];
        }
        // Overlaps have no distance to rank by, so the first added collider that matches is the
        // wanted one.
        if (!wantOver && single.OverlapCircle(o, 0.15f, mask)) wantOver = i;
      }
      SCOPED_TRACE(testing::Message() << "frame " << frame << " query " << q);
      ASSERT_EQ(got.has_value(), want.has_value());
      if (got) {
        EXPECT_EQ(got->collider, want->collider);
        // Exact equality: both worlds are to reach the same number for the same pose, whatever
        // moves came before.
        EXPECT_EQ(got->distance, want->distance);
      }
      ASSERT_EQ(over.has_value(), wantOver.has_value());
      if (over) {
        EXPECT_EQ(over->collider, ids[*wantOver]);
      }
    }
  }
}

}  // namespace

TEST(CircleCast, LooksPastAColliderItIsLeaving) {
  // A ball that has just bounced off the lower bar touches it still; the cast finds the upper one.
  CollisionWorld world;
  ColliderId lower =
      world.Add({.shape = ColliderShape::Box({2, 0.2f}), .pose = {.position = {0, 0}}});
  ColliderId upper =
      world.Add({.shape = ColliderShape::Box({2, 0.2f}), .pose = {.position = {0, 1}}});
  // The lower bar's top is at 0.1, where the ball's underside is; the upper bar starts at 0.9,
  // leaving 0.9 - 0.3 - 0.2 = 0.4 to travel.
  auto up = world.CircleCast({0, 0.3f}, 0.2f, {0, 1}, 1.0f);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->collider, upper);
  EXPECT_NEAR(up->distance, 0.4f, 1e-4f);
  // Moving into the one it touches, it is hit at once.
  auto down = world.CircleCast({0, 0.3f}, 0.2f, {0, -1}, 1.0f);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider, lower);
  // Contact at the start counts as distance 0 here because the ball moves into the bar; upwards
  // the same contact was ignored.
  EXPECT_EQ(down->distance, 0.0f);
}
