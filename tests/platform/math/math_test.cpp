/*
 * Checks rounding, interpolation and rotation as plain calculations, then the pose arithmetic of a
 * parent and child in a real Engine. Rotation results are compared with tolerances because they
 * pass through quaternions and floats, while rounding and angles that were set are compared
 * exactly. Angles are in degrees and read back in the range 0 up to, but not including, 360.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

using namespace platform;

// Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; adding 0.5 and truncating
// would turn 2.5 into 3.
TEST(Math, RoundsHalvesToEven) {
  struct Case {
    float in;
    int out;
  } cases[] = {{2.5f, 2},   {3.5f, 4},    {-2.5f, -2},  {0.5f, 0},   {1.5f, 2},    {12.5f, 12},
               {37.5f, 38}, {2.4999f, 2}, {2.5001f, 3}, {-0.6f, -1}, {127.5f, 128}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(Math, InterpolationsClampTheirFactor) {
  struct Case {
    float t, expected;
  } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 2.5f}, {1.0f, 10.0f}, {1.5f, 10.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, c.t), c.expected) << c.t;
    // This y runs to 20, so it is twice the expected value: t 0.25 gives 5.
    EXPECT_FLOAT_EQ(Vec2::Lerp({0, 0}, {10, 20}, c.t).y, 2 * c.expected) << c.t;
    EXPECT_FLOAT_EQ(Vec3::Lerp({0, 0, 0}, {0, 0, 10}, c.t).z, c.expected) << c.t;
    EXPECT_FLOAT_EQ(Rgba::Lerp({0, 0, 0, 0}, {0, 0, 0, 10}, c.t).a, c.expected) << c.t;
  }
  Quat a = Quat::Euler({0, 0, 0}), b = Quat::Euler({0, 0, 90});
  for (float t : {-0.5f, 0.0f, 0.3f, 1.0f, 2.0f}) {
    Quat q = Quat::Lerp(a, b, t);
    // Blending the components alone would shorten the quaternion between the ends, so Lerp has to
    // restore unit length.
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    EXPECT_NEAR(len, 1.0f, 1e-6f) << t;
  }
  EXPECT_NEAR(Quat::Lerp(a, b, 5.0f).EulerAngles().z, 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Lerp(a, b, -5.0f).EulerAngles().z, 0.0f, 1e-3f);
  EXPECT_NEAR(Quat::Lerp(a, b, 0.5f).EulerAngles().z, 45.0f, 1e-3f);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 30}, {0, 0, 30}},     {{0, 0, -30}, {0, 0, 330}}, {{0, 0, 450}, {0, 0, 90}},
      {{10, 20, 30}, {10, 20, 30}}, {{0, 0, 360}, {0, 0, 0}},   {{-10, 200, 5}, {350, 200, 5}},
  };
  for (const Case& c : cases) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    // Measures the gap the short way round: 359.9995 against 0 is 0.0005 apart, not 359.9995.
    auto near = [](float a, float b) {
      float d = std::fmod(std::abs(a - b), 360.0f);
      return std::min(d, 360.0f - d) < 1e-3f;
    };
    EXPECT_TRUE(near(e.x, c.out.x) && near(e.y, c.out.y) && near(e.z, c.out.z))
        << c.in.x << "," << c.in.y << "," << c.in.z << " -> " << e.x << "," << e.y << "," << e.z;
    EXPECT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360);
  }
  // Rotating (1, 0, 0) by 90 degrees about z gives (0, 1, 0).
  Vec3 r = Quat::Euler({0, 0, 90}).Rotate({1, 0, 0});
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
}

TEST(Transform, ParentAndChildPoses) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("parent");
  SceneObject& child = parent.CreateChild("child");
  Transform& p = parent.GetTransform();
  Transform& c = child.GetTransform();
  p.SetPosition({1, 1, 0});
  p.SetLocalEulerAngles({0, 0, 90});
  p.SetLocalScale({2, 2, 1});
  c.SetLocalPosition({1, 0, 0});
  // Scale, then turn, then shift: (1, 0) becomes (2, 0), then (0, 2), then (1, 3).
  Vec3 w = c.Position();
  EXPECT_NEAR(w.x, 1.0f, 1e-5f);
  EXPECT_NEAR(w.y, 3.0f, 1e-5f);
  EXPECT_NEAR(c.EulerAngles().z, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(c.LossyScale().x, 2.0f);
  c.SetPosition({0, 0, 0});
  EXPECT_NEAR(c.Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(c.Position().y, 0.0f, 1e-5f);
  // Re-parenting keeps the world pose.
  child.SetParent(nullptr);
  EXPECT_NEAR(c.Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(c.EulerAngles().z, 90.0f, 1e-3f);
  // With no parent left to double it, the child's own scale has to become 2.
  EXPECT_NEAR(c.LocalScale().x, 2.0f, 1e-5f);
  // Angles that were set read back as set, wrapped.
  c.SetLocalEulerAngles({0, 0, 450});
  EXPECT_EQ(c.LocalEulerAngles(), (Vec3{0, 0, 90}));
}
