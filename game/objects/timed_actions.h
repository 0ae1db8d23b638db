// The timed action a level object may carry: it moves back and forth, turns, or changes size,
// in legs of `actionTime` seconds with a pause of `actionDelay` after each.
//
// Reflect objects and obstacles both derive from TimedActions, so the six settings and the
// three routines are one piece of code for both. Each leg steps once per frame: test t <
// actionTime, add the frame's time, write the eased interpolation (the ratio is not clamped;
// the interpolation clamps its factor), wait for the next frame. The routines write the
// transform directly; another routine of the object writing the same property in the same
// frame wins if it runs later.
#pragma once

#include <optional>

#include "game/level/level_data.h"
#include "game/level/level_types.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace Zendrix {

/// Seconds a level object grows in when no game state controller says otherwise (the level
/// editor lays objects out without one); the controller's own default.
inline constexpr float kDefaultObjectShowUpTime = 0.35f;

/// The grow-in time of the engine's game scene controller, or kDefaultObjectShowUpTime without one.
float CurrentObjectShowUpTime(const platform::Engine& engine);

/// A level object's action settings and its three action routines.
class TimedActions : public platform::Component {
 public:
  // The settings; the spellings of these types inside the class are qualified because the
  // accessors below carry the types' own names.

  /// Which action runs once the object has appeared; only MOVE, ROTATE and SCALE start one.
  Zendrix::ActionType actionType = Zendrix::ActionType::NONE;
  /// ROTATE only: CONTINUOUS turns on by endValue each leg; every other value swings back.
  Zendrix::RotatingType rotatingType = Zendrix::RotatingType::CONTINUOUS;
  /// Target: world position (x, y) for MOVE, Euler angles in degrees for ROTATE, scale (x, y)
  /// for SCALE.
  platform::Vec3 endValue{0.0f, 0.0f, 0.0f};
  /// Seconds of one leg; 0 or less: the legs change nothing.
  float actionTime = 1.0f;
  /// Seconds of the pause after every leg.
  float actionDelay = 0.0f;
  /// Easing curve of every leg.
  Zendrix::LerpType lerpType = Zendrix::LerpType::Liner;
  /// The object's place in its list of the level file (for the event log); -1 when it was not
  /// built from a level.
  int levelIndex = -1;

  // Read accessors of the six settings (the level editor saves a level through them).
  /// Which action runs once the object has appeared.
  Zendrix::ActionType ActionType() const { return actionType; }
  /// How ROTATE turns: on by endValue each leg, or back and forth.
  Zendrix::RotatingType RotatingType() const { return rotatingType; }
  /// The target: position (x, y), Euler angles in degrees, or scale (x, y).
  platform::Vec3 EndValue() const { return endValue; }
  /// Seconds of one leg.
  float ActionTime() const { return actionTime; }
  /// Seconds of the pause after every leg.
  float ActionDelay() const { return actionDelay; }
  /// Easing curve of every leg.
  Zendrix::LerpType LerpType() const { return lerpType; }

  /// Where the running MOVE action set out from (it goes between there and endValue); nullopt
  /// until a MOVE action has started. For drawing the way it goes.
  std::optional<platform::Vec2> MoveStart() const { return moveStart_; }

  /// Copies the record's six action values into the settings; starts nothing.
  void OnSetupActionData(const Zendrix::ActionData& data);

  /// Moves between the position at the start and endValue (x, y), at z 0, back and forth.
  platform::Routine CRMovingAction();
  /// Turns to endValue and on by endValue every leg (CONTINUOUS), or swings between the start
  /// rotation and endValue (any other rotatingType).
  platform::Routine CRRotatingAction();
  /// Scales between the scale at the start and endValue (x, y), back and forth.
  platform::Routine CRScalingAction();

 protected:
  /// The start rule, once the object has appeared: starts the routine that actionType names;
  /// NONE and unknown values start nothing.
  void StartAction();
  /// The grow-in both kinds of object share: over objectShowUpTime, from the scale the object
  /// has now to `end`, with the factor (t / T)^4. No final write: the last step, at a ratio of
  /// 1 or more, has set the end scale exactly.
  platform::Routine CRGrowIn(platform::Vec2 end);

 private:
  std::optional<platform::Vec2> moveStart_;
};

}  // namespace Zendrix
