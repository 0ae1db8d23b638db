// The player: the ball of the game scene, its shot flags and its own state, which follows the
// game state controller.
//
// One per game scene: a newer player replaces the older, whose object is destroyed. While
// active it listens to the game state: playing makes it living (a revived player may place the
// ball at once), a completed level makes it play the completion sound and take a screenshot.
// Aiming, launching and flight come with the player's input.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/flow/ingame_state.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

namespace Zendrix {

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

}  // namespace Zendrix

class PlayerController : public platform::Component,
                         public platform::SceneInstance<PlayerController> {
 public:
  /// Raised with the new state on every change of the player state, never for the same state.
  static inline platform::Event<Zendrix::PlayerState> PlayerStateChanged;

  /// Moves left in the current level attempt; may go below 0 (nothing here tests it).
  int32_t numberOfMoves = 0;

  /// The current player state.
  Zendrix::PlayerState PlayerState() const { return playerState; }
  /// The ball has been placed by a press on an empty spot.
  bool IsMovable() const { return isMovable; }
  /// The ball has been launched and is flying.
  bool IsMoving() const { return isMoving; }
  /// The ball is out of play: before the level stands, and from leaving the screen to a reset.
  bool IsOutOfTheScreen() const { return isOutOfTheScreen; }

  /// Sets the moves left and has the playing view show them.
  void SetNumberOfMoves(int moves);
  /// Readies the ball for the next shot: the next press may place it. Touches nothing else.
  void OnReset();

  /// Becomes living; a revived player is readied at once.
  void PlayerLiving();
  /// Completes the level: the completion sound and a screenshot.
  void PlayerCompletedLevel();
  /// Dies after a lost last shot: the failure sound and a screenshot.
  void PlayerDied();

  /// Handler of the game state controller's state changes.
  void GameManager_GameStateChanged(Zendrix::IngameState state);

 protected:
  void OnCreated() override { ClaimInstance(this); }
  void OnDestroyed() override { ReleaseInstance(this); }
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;

 private:
  void SetPlayerState(Zendrix::PlayerState state);
  void TakeScreenshot();

  Zendrix::PlayerState playerState = Zendrix::PlayerState::Player_Prepare;
  bool isMovable = false;
  bool isMoving = false;
  bool isOutOfTheScreen = false;
  platform::Subscription gameStateSubscription_;
};
