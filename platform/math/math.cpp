/*
 * Does the rotation arithmetic of Quat: making rotations from angles, reading the angles back,
 * combining, blending and comparing them. Euler and EulerAngles are a pair that must agree on the
 * order z, x, y; changing one alone breaks the round trip. Both work in double and narrow to float
 * at the end.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <numbers>

namespace platform {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Brings an angle in degrees into [0, 360).
float Wrap360(double deg) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  // A tiny negative angle such as -1e-9 ends just below 360 in double but rounds to 360.0f, which
  // would fall outside the range.
  return f >= 360.0f ? 0.0f : f;
}

}  // namespace

// The product turns a vector by `b` first and then by `a`, so swapping the operands generally
// changes the result.
Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A quaternion holds half the angle: 90 degrees about z gives z and w of about 0.7071. An axis
// that is not of unit length gives a quaternion that is not a unit one.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  double half = degrees * kDegToRad * 0.5;
  float s = static_cast<float>(std::sin(half));
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::Euler(Vec3 d) {
  // Applied to a vector: z first, then x, then y  =>  q = qy * qx * qz.
  double hx = d.x * kDegToRad * 0.5, hy = d.y * kDegToRad * 0.5, hz = d.z * kDegToRad * 0.5;
  double cx = std::cos(hx), sx = std::sin(hx);
  double cy = std::cos(hy), sy = std::sin(hy);
  double cz = std::cos(hz), sz = std::sin(hz);
  // qy * qx
  double yx_w = cy * cx, yx_x = cy * sx, yx_y = sy * cx, yx_z = -sy * sx;
  // (qy * qx) * qz
  Quat q;
  q.w = static_cast<float>(yx_w * cz - yx_z * sz);
  q.x = static_cast<float>(yx_x * cz + yx_y * sz);
  q.y = static_cast<float>(yx_y * cz - yx_x * sz);
  q.z = static_cast<float>(yx_w * sz + yx_z * cz);
  return q;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the z-x-y order, in double for stable read-back.
  double qx = x, qy = y, qz = z, qw = w;
  double sinX = 2.0 * (qw * qx - qy * qz);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0, 1.0);
  double ex, ey, ez;
  if (std::abs(sinX) > 0.9999995) {
    // Gimbal lock: x at +-90, put the whole remaining turn into y.
    ex = std::copysign(std::numbers::pi / 2.0, sinX);
    // Here y and z turn about the same line, so only their combination can be recovered: Euler
    // angles (90, 50, 20) read back as (90, 30, 0), the same rotation.
    ey = 2.0 * std::atan2(qy, qw);
    ez = 0.0;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0 * (qw * qy + qx * qz), 1.0 - 2.0 * (qx * qx + qy * qy));
    ez = std::atan2(2.0 * (qw * qz + qx * qy), 1.0 - 2.0 * (qx * qx + qz * qz));
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  // A length near zero has no usable direction, and dividing by it would give huge or NaN
  // components.
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::Rotate(Vec3 v) const {
  // v' = q v q*, expanded.
  float tx = 2.0f * (y * v.z - z * v.y);
  float ty = 2.0f * (z * v.x - x * v.z);
  float tz = 2.0f * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
          v.z + w * tz + (x * ty - y * tx)};
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping the sign when the dot product is negative makes the
  // blend take the shorter way.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
         a.w + (b.w - a.w) * t};
  return q.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the limit of 1 keeps rounding from handing
  // acos a value it answers with NaN.
  float d = std::min(std::abs(Dot(a, b)), 1.0f);
  return static_cast<float>(2.0 * std::acos(d) * kRadToDeg);
}

}  // namespace platform
