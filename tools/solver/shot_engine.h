// One game engine that plays shot after shot on one level, for the solver and its benchmark.
//
// It is the game itself, headless: the same scenes, the same frame steps at 1/60 s and the
// same pointer input a replay feeds (a press at the placement, a drag one world unit along the
// direction in the next frame, the release in the frame after). Only the level text it builds
// differs from the level's own: its moves never run out and its threshold is never met, so
// after every shot the faded objects come back and the ball is readied again, and one engine
// serves thousands of shots without being rebuilt. Whether a shot wins is read from the share
// the game judged when the ball left the screen, held against the level's real threshold; the
// winners are then played again on a fresh run of the real level (Solver does that).
//
// A shot that does not leave the screen within a minute of game time is trapped; the engine
// is rebuilt after one (and after a fixed span of game time, so that launch frames stay small).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/game_scenes.h"
#include "platform/math/math.h"

namespace Zendrix::solver {

/// Frames of game time after which a ball still in play counts as trapped (a minute).
inline constexpr long long kTrappedFrames = 60LL * 60;
/// How far the drag goes from the press, world units (long enough to aim, as a finger would).
inline constexpr float kAimLength = 1.0f;

/// A shot: where the ball is placed, which way it goes, and in which frame of a fresh run of
/// the level the press lands (the drag and the release follow in the next two frames).
struct Shot {
  platform::Vec2 at;
  /// Radians, counter-clockwise from +x.
  float angle = 0.0f;
  long long frame = 0;

  platform::Vec2 Direction() const;
};

/// What became of a shot.
struct ShotOutcome {
  enum class Kind {
    /// The press did not place the ball (an object or a button was there).
    kNotPlaced,
    /// The ball left the screen and the game judged the share.
    kJudged,
    /// The ball was still in play a minute later.
    kTrapped,
  };
  Kind kind = Kind::kNotPlaced;
  /// The share of reflect objects left unfaded, percent, as the game rounded it.
  int percent = 100;
};

/// The level text the solver's engines build: the level's own with moves that never run out and
/// a threshold that is never met. Fails when the text is not a level.
platform::Result<std::string> EndlessLevelText(const std::string& levelText);

class ShotEngine {
 public:
  /// An engine on the level `levelText` as it stands (EndlessLevelText for reuse across shots).
  ShotEngine(std::string levelText, const scenes::SceneSettings& base);
  ~ShotEngine();
  ShotEngine(const ShotEngine&) = delete;
  ShotEngine& operator=(const ShotEngine&) = delete;

  /// Steps until the ball may be placed; false when the level never got that far (it did not
  /// build) within ten seconds.
  bool WaitUntilReady();
  /// The frame the next step runs (0 for a new engine).
  long long Frame() const { return frame_; }
  /// Plays `shot` at its frame, or, when that has passed, at once; steps idle until then.
  /// The ball must be ready (WaitUntilReady). `launchedAt` gets the press frame used.
  ShotOutcome Fire(const Shot& shot, long long* launchedAt = nullptr);
  /// Steps one frame with no input.
  void Idle();
  platform::Engine& GetEngine();
  /// The frame in which the level was built, or -1 before that.
  long long BuiltFrame() const;
  /// Hit events of the last shot, reflect objects only.
  int ReflectHits() const { return reflectHits_; }

 private:
  struct Run;
  std::unique_ptr<Run> run_;
  long long frame_ = 0;
  int reflectHits_ = 0;
};

/// Ten seconds of frames: a level that is not ready by then never will be.
inline constexpr long long kReadyLimitFrames = 600;

}  // namespace Zendrix::solver
