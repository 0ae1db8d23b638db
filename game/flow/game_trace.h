// What happens in play, told to whoever watches: the headless event log, the
// replay tests, the solver. The game raises these beside its own rules; nothing
// in the game listens to them, so they change nothing about play.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/math/math.h"

namespace Zendrix {

/// The ball was launched.
struct LaunchTrace {
  platform::Vec2 position;
  platform::Vec2 direction;
  int movesLeft = 0;
};

/// The ball hit a level object.
struct HitTrace {
  enum class Kind { kReflect, kObstacle };
  Kind kind = Kind::kReflect;
  /// The object's template identifier.
  std::string id;
  /// The object's place in its list of the level file (-1 when it was not built from one).
  int index = -1;
};

/// A shot was judged when the ball left the screen.
struct JudgedTrace {
  enum class Outcome { kCompleted, kRetry, kDied };
  /// The remaining share of reflect objects, rounded, in percent.
  int percent = 0;
  Outcome outcome = Outcome::kRetry;
};

/// A setting could not be written to the disk; it still holds for the rest of the run.
struct SaveFailedTrace {
  /// The preferences key ("ZENDRIX_SAVED_LEVEL").
  std::string key;
  int value = 0;
  /// Why, as the store says it.
  std::string reason;
};

/// Stars earned by a completed level.
struct StarsTrace {
  int level = 0;
  /// Stars of this attempt, 1 to 3.
  int value = 0;
  /// The level's best after it, 1 to 3.
  int best = 0;
};

/// A press that could not place the ball.
struct PlaceRefusedTrace {
  enum class Reason {
    kObject,   ///< on a level object (or too close to one for the ball)
    kOutside,  ///< outside the play area (a letterbox bar, beyond an edge)
    kBanner,   ///< on the advert banner while it shows
    kButton,   ///< on a button of the interface
  };
  /// The press point, world units.
  platform::Vec2 position;
  Reason reason = Reason::kObject;
};

/// "object", "outside", "banner", "button".
constexpr const char* ToString(PlaceRefusedTrace::Reason reason) {
  switch (reason) {
    case PlaceRefusedTrace::Reason::kObject:
      return "object";
    case PlaceRefusedTrace::Reason::kOutside:
      return "outside";
    case PlaceRefusedTrace::Reason::kBanner:
      return "banner";
    case PlaceRefusedTrace::Reason::kButton:
      return "button";
  }
  return "object";
}

/// The trace's events, one set per engine (a service of the engine).
struct GameTrace {
  static platform::Event<const LaunchTrace&>& Launched(platform::Engine& engine) {
    return engine.Service<GameTrace>().launched;
  }
  static platform::Event<const HitTrace&>& Hit(platform::Engine& engine) {
    return engine.Service<GameTrace>().hit;
  }
  /// The ball's position when it left the screen.
  static platform::Event<platform::Vec2>& LeftScreen(platform::Engine& engine) {
    return engine.Service<GameTrace>().leftScreen;
  }
  static platform::Event<const JudgedTrace&>& Judged(platform::Engine& engine) {
    return engine.Service<GameTrace>().judged;
  }
  /// The saved level was written: the new value. Only for a write that reached the disk.
  static platform::Event<int>& SavedLevelWritten(platform::Engine& engine) {
    return engine.Service<GameTrace>().savedLevelWritten;
  }
  /// A write of a setting (the saved level, a sound switch) failed.
  static platform::Event<const SaveFailedTrace&>& SaveFailed(platform::Engine& engine) {
    return engine.Service<GameTrace>().saveFailed;
  }

  /// A completed level was rated.
  static platform::Event<const StarsTrace&>& StarsEarned(platform::Engine& engine) {
    return engine.Service<GameTrace>().starsEarned;
  }

  /// A press was refused: the ball was not placed.
  static platform::Event<const PlaceRefusedTrace&>& PlaceRefused(platform::Engine& engine) {
    return engine.Service<GameTrace>().placeRefused;
  }

  platform::Event<const LaunchTrace&> launched;
  platform::Event<const PlaceRefusedTrace&> placeRefused;
  platform::Event<const HitTrace&> hit;
  platform::Event<platform::Vec2> leftScreen;
  platform::Event<const JudgedTrace&> judged;
  platform::Event<int> savedLevelWritten;
  platform::Event<const SaveFailedTrace&> saveFailed;
  platform::Event<const StarsTrace&> starsEarned;
};

}  // namespace Zendrix
