// Small value types of the game world: vectors, rotations and colours.
//
// Positions and scales are in world units, Euler angles in degrees. Every
// interpolation here clamps its factor to [0, 1]; the rotation one also
// normalises its result. Rounding to an integer sends exact halves to the even
// neighbour, as the game's percentages and colour channels expect.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

/// Clamps t to [0, 1].
inline float Clamp01(float t) {
  return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

/// Rounds to the nearest integer; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}
inline int RoundToInt(double v) {
  return static_cast<int>(std::nearbyint(v));
}

/// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

struct Vec2 {
  float x = 0.0f, y = 0.0f;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  /// The unit vector in this direction; a vector too short to normalise gives (0, 0).
  Vec2 Normalized() const {
    float len = Length();
    return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
  }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  /// Component-wise interpolation, factor clamped to [0, 1].
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// d reflected off a surface of unit normal n: d - 2 (n . d) n.
  static Vec2 Reflect(Vec2 d, Vec2 n) { return d - n * (2.0f * Dot(n, d)); }
};

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: a 2D point lies at z 0

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;

  Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// Component-wise interpolation, factor clamped to [0, 1].
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
};

/// A rotation as a unit quaternion.
struct Quat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  friend bool operator==(Quat a, Quat b) = default;

  static Quat Identity() { return {}; }
  /// The rotation of Euler angles in degrees: about z first, then x, then y.
  static Quat Euler(Vec3 degrees);
  /// Rotation of `degrees` about a unit axis.
  static Quat AngleAxis(float degrees, Vec3 axis);
  /// Euler angles in degrees, each read back in [0, 360).
  Vec3 EulerAngles() const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  Vec3 Rotate(Vec3 v) const;
  friend Quat operator*(Quat a, Quat b);
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Normalised linear interpolation along the shorter way, factor clamped to [0, 1].
  static Quat Lerp(Quat a, Quat b, float t);
  /// Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
};

/// A colour of four channels from 0 to 1.
struct Rgba {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  friend bool operator==(Rgba p, Rgba q) = default;

  Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// Channel-wise interpolation, factor clamped to [0, 1].
  static Rgba Lerp(Rgba p, Rgba q, float t) {
    t = Clamp01(t);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
  }
};

}  // namespace platform
