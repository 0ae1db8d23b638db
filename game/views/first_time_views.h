// The lessons of a new player: the tutorial on the first level and the one-line tips of the
// levels that bring in something new. Neither takes a press: the field under them plays as
// always.
//
// The tutorial shows on level 1 for as long as no level has ever been completed (the
// preferences keep that under a key of their own): an animated hand presses an empty spot,
// drags and lets go, over and over, with the line "Place the ball, drag to aim, let go" and the
// level's goal. It goes at the first launch. With motion reduced the hand stands still at the
// end of its drag.
//
// A tip shows when a level is built that holds a kind of object the player has not been told
// of yet (an obstacle, a moving, turning or scaling object: the first of those, in that order),
// once for each kind for good, and goes after a few seconds.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "game/views/view_controller.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace platform {
class Engine;
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

/// The kinds of object a tip tells of, in the order they are told.
enum class TipKind { kObstacle, kMoving, kTurning, kScaling };
inline constexpr int kTipKinds = 4;

/// The tip's line ("Grey blocks bounce the ball and never fade").
std::string_view TipText(TipKind kind);
/// The kind's part of its preferences key ("obstacle").
std::string_view TipName(TipKind kind);
/// The first kind that the level standing in `engine` holds and whose tip has not shown yet.
std::optional<TipKind> NewTipKind(platform::Engine& engine);
/// The tutorial is due: `level` is 1 and no level has ever been completed.
bool IsTutorialDue(platform::Engine& engine, int level);
/// Remembers for good that a level has been completed; call it once the completion's stars
/// and saved level are written (those tell it for level 1 already).
void MarkTutorialDone(platform::Engine& engine);

/// The tutorial's line.
inline constexpr std::string_view kTutorialLine = "Place the ball, drag to aim, let go";

class TutorialViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// All of the tutorial: scaled away when it goes.
  platform::UiRect* content = nullptr;
  /// The hand, the ring of its press and the dots of its aim.
  platform::UiRect* hand = nullptr;
  platform::UiRect* pressRing = nullptr;
  platform::UiRect* ball = nullptr;
  std::vector<platform::UiRect*> dots;
  /// The lesson's line, and the goal's.
  platform::UiText* lineText = nullptr;
  platform::UiText* goalText = nullptr;
  /// Reference pixels from the screen's centre: where the hand presses and where it lets go.
  platform::Vec2 pressAt{30.0f, -170.0f};
  platform::Vec2 releaseAt{230.0f, -90.0f};

  /// Shows the tutorial with the level's goal: `toFade` of `total` reflect objects.
  void Show(int toFade, int total);
  /// The hand's loop: moves in, presses, drags, lets go, rests; a routine on the view.
  platform::Routine CRDemo();
  /// Gone at the first launch.
  bool IsGoing() const { return going_; }

 protected:
  void OnFrame() override;
  void OnDeactivated() override;

 private:
  platform::Routine CRGoing();
  void Pose(float drag, bool pressed, float handAlpha);
  bool going_ = false;
};

class TipViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  platform::UiRect* content = nullptr;
  platform::UiText* tipText = nullptr;
  /// Seconds a tip stays.
  float showTime = 4.5f;

  /// Shows the tip of `kind` and remembers it for good.
  void Show(TipKind kind);
  /// The kind shown last.
  std::optional<TipKind> Shown() const { return shown_; }

 protected:
  void OnDeactivated() override;

 private:
  platform::Routine CRShowing();
  std::optional<TipKind> shown_;
};

}  // namespace Zendrix
