// The player: the ball of the game scene, the aiming gesture, the launch and the flight.
//
// A press on an empty spot places the ball there, a drag aims (a row of dots runs from the
// ball towards the finger, 0.5 world units apart) and a release launches it in the aimed
// direction, spending one move; a press released without a drag puts the ball away and spends
// nothing. The ball then flies straight at `movingSpeed`: each frame it moves, a probe circle
// just ahead of it looks for a reflect object or an obstacle, and on a find the obstacle cast
// (tried first) or the reflect cast says what was hit and which way the ball bounces. When it
// leaves the screen the shot is handed to the game state controller. There is no physics body
// on the ball: every contact is a circle query of the ball's own width against the level's
// colliders.
//
// One per game scene: a newer player replaces the older, whose object is destroyed. While
// active it listens to the game state: playing makes it living (a revived player may place the
// ball at once), a completed level makes it play the completion sound and take a screenshot.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/flow/game_trace.h"
#include "game/flow/ingame_state.h"
#include "game/objects/layers.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/math/math.h"
#include "platform/physics/collision_world.h"
#include "platform/render/sprite.h"
#include "platform/render/trail.h"

namespace platform {
class SimulatedAdNetwork;
}

namespace Zendrix {

class HitEffects;
class RefusalRing;

/// The player's own state; nothing in the game listens to it but the event log.
enum class PlayerState : int32_t {
  Player_Prepare = 0,
  Player_Living = 1,
  Player_Died = 2,
  Player_CompletedLevel = 3,
};

/// The state's name ("Player_Living"), or "Player_Unknown" for a value outside the four.
constexpr std::string_view ToString(PlayerState state) {
  switch (state) {
    case PlayerState::Player_Prepare:
      return "Player_Prepare";
    case PlayerState::Player_Living:
      return "Player_Living";
    case PlayerState::Player_Died:
      return "Player_Died";
    case PlayerState::Player_CompletedLevel:
      return "Player_CompletedLevel";
  }
  return "Player_Unknown";
}

class PlayerController : public platform::Component,
                         public platform::SceneInstance<PlayerController> {
 public:
  /// Raised with the new state on every change of the player state, never for the same state;
  /// one event per engine.
  static platform::Event<Zendrix::PlayerState>& PlayerStateChanged(platform::Engine& engine);

  // --- settings of the scene ---------------------------------------------------
  /// Flight speed, world units per second; the drag never changes it.
  float movingSpeed = 15.0f;
  /// Draws the ball; shown while the ball is in play. Its own width is the ball's diameter
  /// for every query. The scene must set it.
  platform::Sprite* spriteRenderer = nullptr;
  /// The trail behind the flying ball, on an object of its own (a child of the ball): only
  /// that object's active flag is switched. The scene must set it.
  platform::Trail* trailEffect = nullptr;
  /// Layers of the reflect objects' colliders.
  platform::LayerMask reflectLayerMark = layers::kReflectMask;
  /// Layers of the obstacles' colliders.
  platform::LayerMask obstacleLayerMark = layers::kObstacleMask;
  /// The red ring shown where a press on an object was refused; may be none.
  RefusalRing* refusalRing = nullptr;
  /// The hits' particles, "+10", squash and marks; may be none.
  HitEffects* hitEffects = nullptr;

  /// World units a drag must reach from the press point before it aims (about 2 mm on a
  /// phone): closer, no dots show and letting go launches nothing.
  static constexpr float kDeadZone = 0.2f;

  /// Moves left in the current level attempt; may go below 0 (nothing here tests it).
  int32_t numberOfMoves = 0;

  // --- reading -----------------------------------------------------------------
  /// The current player state.
  Zendrix::PlayerState PlayerState() const { return playerState; }
  /// The ball has been placed by a press on an empty spot.
  bool IsMovable() const { return isMovable; }
  /// The ball has been launched and is flying.
  bool IsMoving() const { return isMoving; }
  /// The ball is out of play: before the level stands, and from leaving the screen to a reset.
  bool IsOutOfTheScreen() const { return isOutOfTheScreen; }
  /// The ball is placed or flying and has not yet left the screen.
  bool IsShotUnderWay() const { return (isMovable || isMoving) && !isOutOfTheScreen; }
  /// The press point of the current shot, world units.
  platform::Vec2 FirstWorldPos() const { return firstWorldPos; }
  /// The last drag point of the current shot, world units (the press point before a drag).
  platform::Vec2 CurrentWorldPos() const { return currentWorldPos; }
  /// Unit aim direction, then the flight direction; (0, 0) before the first drag.
  platform::Vec2 MovingDir() const { return movingDir; }
  /// The dots this player has taken from the pool, in the order taken; only grows.
  const std::vector<platform::SceneObject*>& ListDotPath() const { return listDotPath; }

  // --- operations --------------------------------------------------------------
  /// Sets the moves left and has the playing view show them.
  void SetNumberOfMoves(int moves);
  /// Readies the ball for the next shot: the next press may place it. Touches nothing else.
  void OnReset();
  /// The first of this player's dots that is free (inactive); when all are in use, a new one
  /// from the pool, added to the list. The dot comes inactive.
  platform::SceneObject& GetExistingDotPathObject();

  /// Becomes living; a revived player is readied at once.
  void PlayerLiving();
  /// Completes the level: the completion sound and a screenshot.
  void PlayerCompletedLevel();
  /// Dies after a lost last shot: the failure sound and a screenshot.
  void PlayerDied();

  /// Handler of the game state controller's state changes.
  void GameManager_GameStateChanged(Zendrix::IngameState state);

 protected:
  void OnCreated() override;
  void OnDestroyed() override { ReleaseInstance(this); }
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void SetPlayerState(Zendrix::PlayerState state);
  void TakeScreenshot();

  // The steps of a frame's input, in order.
  void Press(platform::Vec2 screen);
  void Drag(platform::Vec2 screen);
  void Release();
  void Launch();
  void FlightStep();
  void HitSomething(platform::Vec2 position, float radius);
  void LeaveScreen(platform::Vec2 position);

  /// Tells the refusal of this press: to the trace, and for a press on an object to the finger.
  void Refuse(PlaceRefusedTrace::Reason reason);
  /// The press point lies inside the play area, strictly.
  bool InPlayArea(platform::Vec2 world) const;
  /// The press point lies on the advert banner while it shows.
  bool OnBanner(platform::Vec2 screen);

  void HideDots();
  void ShowBall(bool shown);
  void ShowTrail(bool shown);
  /// The ball's diameter: the sprite's own width, read anew at each use.
  float BallWidth() const;

  Zendrix::PlayerState playerState = Zendrix::PlayerState::Player_Prepare;
  std::vector<platform::SceneObject*> listDotPath;
  platform::Vec2 firstWorldPos{};
  platform::Vec2 currentWorldPos{};
  platform::Vec2 movingDir{};
  bool isMovable = false;
  bool isMoving = false;
  bool isOutOfTheScreen = false;
  // A drag step has run since the last press: without one, a release is a tap, whatever the
  // previous shot left in the drag point and the direction.
  bool draggedSincePress_ = false;
  // The last drag step reached beyond the dead zone: a release launches.
  bool aimArmed_ = false;
  platform::SimulatedAdNetwork* adNetwork_ = nullptr;
  // Reused for every hit so that telling who was hit never touches the heap in flight.
  HitTrace hitTrace_;
  platform::Subscription gameStateSubscription_;
};

}  // namespace Zendrix
