// The records of one level, as its file stores them, and the check that a level read from a
// file can be built.
//
// The records are plain data with public fields named as the file's members, and defaults that
// a missing member leaves in place. Reading and writing the text is level_json.h; CheckLevel
// finds what the text format cannot: colours that do not parse and, when the caller knows its
// templates, identifiers that name none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_types.h"
#include "platform/math/math.h"

// Several fields carry the name of their own type, as the file's members do; inside these
// records the type is therefore spelled with a leading `::` or `Zendrix::`.

namespace Zendrix {

/// Pose of the level's hint marker.
struct HintData {
  /// World position.
  platform::Vec3 Position{0.0f, 0.0f, 0.0f};
  /// Local Euler angles, degrees.
  platform::Vec3 Angles{0.0f, 0.0f, 0.0f};

  friend bool operator==(const HintData&, const HintData&) = default;
};

/// The timed action of a reflect object or an obstacle.
struct ActionData {
  /// Which action runs; any int32 is kept.
  Zendrix::ActionType ActionType = Zendrix::ActionType::NONE;
  /// How a rotation repeats; any int32 is kept.
  Zendrix::RotatingType RotatingType = Zendrix::RotatingType::REVERSE;
  /// Target: a world position for MOVE, Euler angles (degrees) for ROTATE, a scale for SCALE.
  platform::Vec3 EndValue{0.0f, 0.0f, 0.0f};
  /// Length of one leg, seconds.
  float ActionTime = 1.0f;
  /// Pause after every leg, seconds.
  float ActionDelay = 0.0f;
  /// Easing curve of every leg; any int32 is kept.
  Zendrix::LerpType LerpType = Zendrix::LerpType::Liner;

  friend bool operator==(const ActionData&, const ActionData&) = default;
};

/// One reflect object of a level.
struct ReflectObjectData {
  /// Identifier of the template to build it from; exact, case-sensitive.
  std::string ReflectObjectID;
  /// World position.
  platform::Vec3 Position{0.0f, 0.0f, 0.0f};
  /// Euler angles, degrees.
  platform::Vec3 Angles{0.0f, 0.0f, 0.0f};
  /// Local scale.
  platform::Vec3 Scale{1.0f, 1.0f, 1.0f};
  /// Sprite colour as six hex digits RRGGBB (see Zendrix::Utilities::HexToColor).
  std::string HexColor;
  /// The object's timed action.
  Zendrix::ActionData ActionData;

  friend bool operator==(const ReflectObjectData&, const ReflectObjectData&) = default;
};

/// One obstacle of a level.
struct ObstacleData {
  /// Identifier of the template to build it from; exact, case-sensitive.
  std::string ObstacleID;
  /// World position.
  platform::Vec3 Position{0.0f, 0.0f, 0.0f};
  /// Euler angles, degrees.
  platform::Vec3 Angles{0.0f, 0.0f, 0.0f};
  /// Local scale.
  platform::Vec3 Scale{1.0f, 1.0f, 1.0f};
  /// The obstacle's timed action.
  Zendrix::ActionData ActionData;

  friend bool operator==(const ObstacleData&, const ObstacleData&) = default;
};

/// One level: the root record of a level file.
struct LevelData {
  /// The number the editor saved the level under; the game goes by the resource name instead.
  std::int32_t LevelNumber = 1;
  /// Shots in one attempt.
  std::int32_t NumberOfMoves = 3;
  /// Largest whole percentage of reflect objects that may stay unfaded for the level to pass.
  std::int32_t PercentToCompleteLevel = 50;
  /// Pose of the hint marker.
  Zendrix::HintData HintData;
  /// Reflect objects, in the order they are built.
  std::vector<ReflectObjectData> ListReflectObjectData;
  /// Obstacles, in the order they are built.
  std::vector<ObstacleData> ListObstacleData;

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

/// What CheckLevel may know about the templates a level is built from.
struct LevelCheckOptions {
  /// True when a reflect object template has this identifier; empty: identifiers not checked.
  std::function<bool(const std::string& id)> isKnownReflectObjectID;
  /// True when an obstacle template has this identifier; empty: identifiers not checked.
  std::function<bool(const std::string& id)> isKnownObstacleID;
};

/// The first fault that stops `level` from being built, as "path: message"
/// (e.g. `ListReflectObjectData[1].HexColor: ...`); nullopt when it can be built.
std::optional<std::string> CheckLevel(const LevelData& level,
                                      const LevelCheckOptions& options = {});

}  // namespace Zendrix
