#include "game/objects/easy_type.h"

#include <cmath>

// The polynomial curves work in single precision throughout. The elastic ones take their
// amplitude and the sine's argument in single precision and the sine, the product and the
// final sum in double, rounding once at the end; levels were tuned against exactly these
// values, so the mix is kept as it is.

namespace Zendrix {

namespace {

// Each elastic formula is 0 × ∞ at one point (and overflows within a float's reach of it); there
// it gives the value the curve tends to, so that a caller never sees a NaN or an infinity.
float Finite(double v, float limit) {
  float f = static_cast<float>(v);
  return std::isfinite(f) ? f : limit;
}

}  // namespace

float EasyType::Liner(float t) {
  return t;
}

float EasyType::EaseInQuad(float t) {
  return t * t;
}

float EasyType::EaseOutQuad(float t) {
  return t * (2.0f - t);
}

float EasyType::EaseInOutQuad(float t) {
  return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
}

float EasyType::EaseInCubic(float t) {
  return t * t * t;
}

float EasyType::EaseOutCubic(float t) {
  float u = t - 1.0f;
  return u * u * u + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
  return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
}

float EasyType::EaseInQuart(float t) {
  return t * t * t * t;
}

float EasyType::EaseOutQuart(float t) {
  float u = t - 1.0f;
  return 1.0f - u * u * u * u;
}

float EasyType::EaseInOutQuart(float t) {
  if (t < 0.5f) return 8.0f * t * t * t * t;
  float u = t - 1.0f;
  return 1.0f - 8.0f * u * u * u * u;
}

float EasyType::EaseInQuint(float t) {
  return t * t * t * t * t;
}

float EasyType::EaseOutQuint(float t) {
  float u = t - 1.0f;
  return 1.0f + u * u * u * u * u;
}

float EasyType::EaseInOutQuint(float t) {
  if (t < 0.5f) return 16.0f * t * t * t * t * t;
  float u = t - 1.0f;
  return 1.0f + 16.0f * u * u * u * u * u;
}

float EasyType::EaseInElastic(float t) {
  float amplitude = 0.04f - 0.04f / t;
  float angle = 25.0f * t;
  return Finite(static_cast<double>(amplitude) * std::sin(static_cast<double>(angle)) + 1.0, 0.0f);
}

float EasyType::EaseOutElastic(float t) {
  float u = t - 1.0f;
  float amplitude = 0.04f * t / u;
  float angle = 25.0f * u;
  return Finite(static_cast<double>(amplitude) * std::sin(static_cast<double>(angle)), 1.0f);
}

float EasyType::EaseInOutElastic(float t) {
  float u = t - 0.5f;
  float angle = 50.0f * u;
  double wave = std::sin(static_cast<double>(angle));
  if (u < 0.0f) return Finite(static_cast<double>(0.02f + 0.01f / u) * wave, 0.5f);
  return Finite(static_cast<double>(0.02f - 0.01f / u) * wave + 1.0, 0.5f);
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
  switch (lerpType) {
    case LerpType::EaseInQuad:
      return EaseInQuad(t);
    case LerpType::EaseOutQuad:
      return EaseOutQuad(t);
    case LerpType::EaseInOutQuad:
      return EaseInOutQuad(t);
    case LerpType::EaseInCubic:
      return EaseInCubic(t);
    case LerpType::EaseOutCubic:
      return EaseOutCubic(t);
    case LerpType::EaseInOutCubic:
      return EaseInOutCubic(t);
    case LerpType::EaseInQuart:
      return EaseInQuart(t);
    case LerpType::EaseOutQuart:
      return EaseOutQuart(t);
    case LerpType::EaseInOutQuart:
      return EaseInOutQuart(t);
    case LerpType::EaseInQuint:
      return EaseInQuint(t);
    case LerpType::EaseOutQuint:
      return EaseOutQuint(t);
    case LerpType::EaseInOutQuint:
      return EaseInOutQuint(t);
    case LerpType::EaseInElastic:
      return EaseInElastic(t);
    case LerpType::EaseOutElastic:
      return EaseOutElastic(t);
    case LerpType::EaseInOutElastic:
      return EaseInOutElastic(t);
    default:
      return t;  // Liner and every value without a curve
  }
}

}  // namespace Zendrix
