/*
 * Decides which lesson a level calls for and plays it. What the player has already seen is read
 * from the preferences: one key for each kind of tip, and for the tutorial its own key together
 * with the saved level and the stars of level 1. Both views activate their object before starting
 * their routine and end by deactivating it; the tutorial goes when the player is moving, the tip
 * when its time is up.
 */
#include "game/views/first_time_views.h"

#include <algorithm>
#include <string>

#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/player/player_controller.h"
#include "game/services/player_options.h"
#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "game/views/view_manager.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

using platform::Vec2;
using platform::Vec3;

namespace {

// The name is part of the stored key, so changing what TipName returns would make that tip show
// again to players who have seen it.
std::string TipKey(TipKind kind) {
  return std::string(PreferenceKeys::TIP_SHOWN_PPK_PREFIX) + std::string(TipName(kind));
}

// The obstacle tip needs only an obstacle to be present. The other kinds go by the action type, of
// obstacles and reflect objects alike, so a moving obstacle counts for both kObstacle and kMoving.
bool Holds(platform::Engine& engine, TipKind kind) {
  auto acts = [kind](ActionType type) {
    switch (kind) {
      case TipKind::kMoving:
        return type == ActionType::MOVE;
      case TipKind::kTurning:
        return type == ActionType::ROTATE;
      case TipKind::kScaling:
        return type == ActionType::SCALE;
      case TipKind::kObstacle:
        return false;
    }
    return false;
  };
  const auto obstacles = engine.FindComponents<ObstacleController>();
  if (kind == TipKind::kObstacle) return !obstacles.empty();
  for (const ObstacleController* o : obstacles) {
    if (acts(o->ActionType())) return true;
  }
  for (const ReflectObjectController* r : engine.FindComponents<ReflectObjectController>()) {
    if (acts(r->ActionType())) return true;
  }
  return false;
}

// With the player's larger text a line that fills the screen's width no longer fits on it: it
// breaks at the space nearest its middle, into two lines that grow as every text does.
std::string Fitted(platform::Engine& engine, std::string_view line) {
  std::string text(line);
  if (platform::Ui::Of(engine).TextScale() <= 1.0f) return text;
  size_t best = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    // Distance from the middle, with the larger value first because size_t would wrap below zero.
    // The tutorial's line has 35 characters and its middle at 17: the space at 15 is 2 away and
    // the one at 20 is 3 away, so it breaks after "ball,". On a tie the earlier space stays.
    const auto off = [&](size_t at) {
      return at > text.size() / 2 ? at - text.size() / 2 : text.size() / 2 - at;
    };
    if (best == std::string::npos || off(i) < off(best)) best = i;
  }
  if (best != std::string::npos) text[best] = '\n';
  return text;
}

// Eases in and out: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp matters because the loops
// below add the frame's time before calling this, so their last step usually goes past 1.
float Smooth(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  return f * f * (3.0f - 2.0f * f);
}

}  // namespace

std::string_view TipText(TipKind kind) {
  switch (kind) {
    case TipKind::kObstacle:
      return "Grey blocks bounce the ball and never fade";
    case TipKind::kMoving:
      return "Some shapes slide to and fro: time your shot";
    case TipKind::kTurning:
      return "Turning shapes change how the ball bounces";
    case TipKind::kScaling:
      return "Growing shapes are easier to hit when big";
  }
  return "";
}

std::string_view TipName(TipKind kind) {
  switch (kind) {
    case TipKind::kObstacle:
      return "obstacle";
    case TipKind::kMoving:
      return "moving";
    case TipKind::kTurning:
      return "turning";
    case TipKind::kScaling:
      return "scaling";
  }
  return "";
}

std::optional<TipKind> NewTipKind(platform::Engine& engine) {
  const platform::Preferences& prefs = platform::Preferences::Of(engine);
  for (int k = 0; k < kTipKinds; ++k) {
    // Relies on the enumerators running from 0 without gaps and on kTipKinds being their number.
    const auto kind = static_cast<TipKind>(k);
    if (prefs.GetInt(TipKey(kind), 0) != 0) continue;
    // Only the first new kind is returned; a second one in the same level stays unmarked and can
    // show later.
    if (Holds(engine, kind)) return kind;
  }
  return std::nullopt;
}

bool IsTutorialDue(platform::Engine& engine, int level) {
  if (level != 1) return false;
  const platform::Preferences& prefs = platform::Preferences::Of(engine);
  // Completing level 1 keeps its stars and moves the saved level on; a store from before the
  // stars that has gone past level 1 has completed it too. Only another level completed first
  // (a testing level) needs the key of its own.
  return prefs.GetInt(PreferenceKeys::TUTORIAL_DONE_PPK, 0) == 0 &&
         prefs.GetInt(PreferenceKeys::SAVED_LEVEL_PPK, 1) <= 1 &&
         !prefs.HasKey(std::string(PreferenceKeys::LEVEL_STARS_PPK_PREFIX) + "1");
}

void MarkTutorialDone(platform::Engine& engine) {
  // Asks about level 1 whichever level was completed. If the stars or the saved level already tell
  // of it, no key is written, which is why those must be stored first.
  if (!IsTutorialDue(engine, 1)) return;
  SaveSetting(engine, PreferenceKeys::TUTORIAL_DONE_PPK, 1);
}

// --- the tutorial ------------------------------------------------------------------

void TutorialViewController::Show(int toFade, int total) {
  going_ = false;
  Object().SetActive(true);
  if (content) content->SetLocalScale(Vec3{1, 1, 1});
  if (lineText) lineText->SetText(Fitted(GetEngine(), kTutorialLine));
  if (goalText) {
    // The noun follows the total, not the goal: "fade 1 of the 3 shapes", but "fade 1 of the 1
    // shape".
    goalText->SetText("Goal: fade " + std::to_string(toFade) + " of the " + std::to_string(total) +
                      (total == 1 ? " shape" : " shapes"));
  }
  StartRoutine(CRDemo());
}

// Sets the whole picture from its arguments and keeps nothing between calls, so any moment of the
// gesture can be posed directly. `drag` runs from 0 at pressAt to 1 at releaseAt: with the default
// points, 0.5 puts the hand at (130, -130). `handAlpha` is applied as the hand's scale, not as
// transparency.
void TutorialViewController::Pose(float drag, bool pressed, float handAlpha) {
  const Vec2 at = pressAt + (releaseAt - pressAt) * drag;
  // The fingertip sits at the top of the hand's rect.
  if (hand) {
    hand->SetAnchoredPosition(at);
    hand->SetLocalScale(Vec3{handAlpha, handAlpha, 1});
  }
  if (pressRing) {
    pressRing->SetAnchoredPosition(at);
    pressRing->SetLocalScale(pressed ? Vec3{1, 1, 1} : Vec3{0, 0, 0});
  }
  if (ball) ball->SetLocalScale(drag > 0.0f || pressed ? Vec3{1, 1, 1} : Vec3{0, 0, 0});
  // The dots run from the ball to the finger as the drag grows.
  for (size_t i = 0; i < dots.size(); ++i) {
    // Counting from 1 leaves pressAt to the ball and puts the last dot on releaseAt. With 4 dots
    // they stand at 0.25, 0.5, 0.75 and 1, so a drag of 0.5 shows two. The small margin below
    // keeps rounding from hiding a dot that the drag has just reached.
    const float along = static_cast<float>(i + 1) / static_cast<float>(dots.size());
    dots[i]->SetAnchoredPosition(pressAt + (releaseAt - pressAt) * along);
    dots[i]->SetLocalScale(along <= drag + 1e-3f ? Vec3{1, 1, 1} : Vec3{0, 0, 0});
  }
}

platform::Routine TutorialViewController::CRDemo() {
  if (ReducesMotion(GetEngine())) {
    // The whole gesture at once, standing still.
    Pose(1.0f, true, 1.0f);
    co_return;
  }
  // One round takes about 2.75 seconds. The condition is tested only between rounds, and the
  // object must be active before the routine starts or the hand would never move.
  while (Object().ActiveInHierarchy()) {
    // Comes in from below, presses, drags, lets go, rests.
    for (float t = 0.0f; t < 0.4f;) {
      t += DeltaTime();
      Pose(0.0f, false, Smooth(t / 0.4f));
      co_await platform::NextFrame{};
    }
    Pose(0.0f, true, 1.0f);
    co_await platform::WaitSeconds{0.3f};
    for (float t = 0.0f; t < 0.8f;) {
      t += DeltaTime();
      Pose(Smooth(t / 0.8f), true, 1.0f);
      co_await platform::NextFrame{};
    }
    co_await platform::WaitSeconds{0.35f};
    // Let go: the dots and the ring go, the hand lifts away.
    for (float t = 0.0f; t < 0.3f;) {
      t += DeltaTime();
      Pose(1.0f, false, 1.0f - Smooth(t / 0.3f));
      // Must come after Pose, which at a drag of 1 shows the ball and all the dots again.
      for (platform::UiRect* dot : dots) dot->SetLocalScale(Vec3{0, 0, 0});
      if (ball) ball->SetLocalScale(Vec3{0, 0, 0});
      co_await platform::NextFrame{};
    }
    co_await platform::WaitSeconds{0.6f};
  }
}

void TutorialViewController::OnFrame() {
  if (going_) return;
  const PlayerController* player = PlayerController::Instance(GetEngine());
  if (player && player->IsMoving()) {
    // Keeps later frames from starting CRGoing again while the content shrinks and the player is
    // still moving.
    going_ = true;
    StartRoutine(CRGoing());
  }
}

platform::Routine TutorialViewController::CRGoing() {
  if (content && !ReducesMotion(GetEngine())) {
    ViewManager::Of(GetEngine()).ScaleRect(content, {1, 1}, {0, 0}, 0.25f);
    co_await platform::WaitSeconds{0.25f};
  }
  Object().SetActive(false);
}

void TutorialViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  going_ = false;
  // Hidden with the playing view: gone, so the next attempt decides anew.
  Object().SetActive(false);
}

// --- tips --------------------------------------------------------------------------

void TipViewController::Show(TipKind kind) {
  shown_ = kind;
  // Saved as the tip appears, not when it ends, so a tip cut short by leaving the level is not
  // repeated.
  SaveSetting(GetEngine(), TipKey(kind), 1);
  Object().SetActive(true);
  if (tipText) tipText->SetText(Fitted(GetEngine(), TipText(kind)));
  if (content) content->SetLocalScale(Vec3{1, 1, 1});
  StartRoutine(CRShowing());
}

platform::Routine TipViewController::CRShowing() {
  if (content && !ReducesMotion(GetEngine()))
    ViewManager::Of(GetEngine()).ScaleRect(content, {0, 0}, {1, 1}, 0.25f);
  // The growing runs within this time and the shrinking comes after it: 4.5 seconds become 4.75 in
  // all, or stay 4.5 with motion reduced.
  co_await platform::WaitSeconds{showTime};
  if (content && !ReducesMotion(GetEngine())) {
    ViewManager::Of(GetEngine()).ScaleRect(content, {1, 1}, {0, 0}, 0.25f);
    co_await platform::WaitSeconds{0.25f};
  }
  Object().SetActive(false);
}

void TipViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  // When a parent's hiding brought this about, the tip's own object is switched off too, so it
  // does not reappear with the parent.
  Object().SetActive(false);
}

}  // namespace Zendrix
