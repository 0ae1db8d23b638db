// The enumerations that a level file stores as plain integers.
//
// A level file may hold any 32-bit integer in these members, so each enumeration has a fixed
// int32 underlying type: every value converts in and out unchanged, named or not. The code that
// plays an action decides what an unnamed value means.
#pragma once

#include <cstdint>

namespace Zendrix {

/// Which timed action a level object plays; only MOVE, ROTATE and SCALE start one.
enum class ActionType : std::int32_t { NONE = 0, MOVE = 1, ROTATE = 2, SCALE = 3 };

/// How a rotation repeats; every value but CONTINUOUS acts as REVERSE.
enum class RotatingType : std::int32_t { REVERSE = 0, CONTINUOUS = 1 };

/// The easing curve of an action; values outside 1..15 give the identity curve.
enum class LerpType : std::int32_t {
  Liner = 0,  // spelled so in the level files' history; it is the identity curve
  EaseInQuad = 1,
  EaseOutQuad = 2,
  EaseInOutQuad = 3,
  EaseInCubic = 4,
  EaseOutCubic = 5,
  EaseInOutCubic = 6,
  EaseInQuart = 7,
  EaseOutQuart = 8,
  EaseInOutQuart = 9,
  EaseInQuint = 10,
  EaseOutQuint = 11,
  EaseInOutQuint = 12,
  EaseInElastic = 13,
  EaseOutElastic = 14,
  EaseInOutElastic = 15,
};

}  // namespace Zendrix
