// A game scene to test level objects and level construction in: the game's long-lived root on
// silent audio and an in-memory store, and a game state controller that does not start playing
// by itself, so a test sets the pace.
#pragma once

#include "game/flow/ingame_manager.h"
#include "game/level/pool_manager.h"
#include "game/objects/hint_controller.h"
#include "game/player/player_controller.h"
#include "game/views/playing_view_controller.h"
#include "platform/render/sprite.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix::level_world {

/// A controller that stays out of the way: no start-up, no music, no timed level build.
class QuietIngameManager : public IngameManager {
 protected:
  void OnFirstFrame() override {}
};

struct LevelWorld : testing_support::GameFixture {
  PlayerController* player = nullptr;
  HintController* hint = nullptr;
  IngameManager* game = nullptr;

  /// Builds the root and, unless told otherwise, the scene's controller, player and hint
  /// marker, then runs one frame so that frame times are those of play (1/60 s).
  explicit LevelWorld(float objectShowUpTime = 0.35f, bool withScene = true) {
    BuildRoot();

    if (withScene) {
      player = &h.engine.CreateObject("Player").AddComponent<PlayerController>();
      platform::SceneObject& marker = h.engine.CreateObject("Hint");
      hint = &marker.AddComponent<HintController>();
      hint->spriteRenderer = &marker.AddComponent<platform::Sprite>();
      marker.SetActive(false);
      game = &h.engine.CreateObject("IngameManager").AddComponent<QuietIngameManager>();
      game->hintControl = hint;
      game->objectShowUpTime = objectShowUpTime;
    }
    h.Step();
  }
};

}  // namespace Zendrix::level_world
