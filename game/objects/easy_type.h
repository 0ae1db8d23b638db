// Easing curves that shape every leg of a level object's timed action.
//
// Each curve maps a leg's progress t to a factor, 0 at t = 0 and 1 at t = 1. Nothing clamps t:
// the last frame of a leg passes a t above 1 and gets the curve's own value there; callers
// clamp the factor when they interpolate. The elastic curves overshoot on purpose.
#pragma once

#include "game/level/level_types.h"

namespace Zendrix {

/// The sixteen easing curves and the dispatcher that picks one by its LerpType.
class EasyType {
 public:
  EasyType() = delete;

  /// t itself.
  static float Liner(float t);
  /// t².
  static float EaseInQuad(float t);
  /// t (2 - t).
  static float EaseOutQuad(float t);
  /// 2t² below 0.5, else -1 + (4 - 2t) t.
  static float EaseInOutQuad(float t);
  /// t³.
  static float EaseInCubic(float t);
  /// (t - 1)³ + 1.
  static float EaseOutCubic(float t);
  /// 4t³ below 0.5, else (t - 1)(2t - 2)² + 1.
  static float EaseInOutCubic(float t);
  /// t⁴.
  static float EaseInQuart(float t);
  /// 1 - (t - 1)⁴.
  static float EaseOutQuart(float t);
  /// 8t⁴ below 0.5, else 1 - 8 (t - 1)⁴.
  static float EaseInOutQuart(float t);
  /// t⁵.
  static float EaseInQuint(float t);
  /// 1 + (t - 1)⁵.
  static float EaseOutQuint(float t);
  /// 16t⁵ below 0.5, else 1 + 16 (t - 1)⁵.
  static float EaseInOutQuint(float t);
  /// (0.04 - 0.04 / t) sin(25t) + 1; 0 at t = 0, where the formula has no value.
  static float EaseInElastic(float t);
  /// 0.04 t / (t - 1) sin(25 (t - 1)); 1 at t = 1, where the formula has no value.
  static float EaseOutElastic(float t);
  /// With u = t - 0.5: (0.02 + 0.01 / u) sin(50u) below 0, else (0.02 - 0.01 / u) sin(50u) + 1;
  /// 0.5 at t = 0.5, where the formula has no value.
  static float EaseInOutElastic(float t);

  /// The curve that `lerpType` names, at t; any value outside 1..15 gives t itself.
  static float MatchedLerpType(LerpType lerpType, float t);
};

}  // namespace Zendrix
