// A game scene to test level objects and level construction in: the long-lived root (services
// hub with a silent sound service, view manager with the playing view), an in-memory store, and
// a game state controller that does not start playing by itself, so a test sets the pace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/ingame_manager.h"
#include "game/level/pool_manager.h"
#include "game/objects/hint_controller.h"
#include "game/player/player_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/audio/audio.h"
#include "platform/prefs/preferences.h"
#include "platform/render/sprite.h"
#include "tests/game/test_root.h"
#include "tests/support/harness.h"

namespace level_world {

/// A controller that stays out of the way: no start-up, no music, no timed level build.
class QuietIngameManager : public IngameManager {
 protected:
  void OnFirstFrame() override {}
};

struct LevelWorld {
  std::shared_ptr<platform::SilentAudioBackend> audio =
      std::make_shared<platform::SilentAudioBackend>();
  testing_support::Harness h;
  platform::ScopedAudio scopedAudio{h.engine, audio};
  platform::ScopedPreferences prefs{h.engine};

  PlayingViewController* playingView = nullptr;
  PlayerController* player = nullptr;
  HintController* hint = nullptr;
  IngameManager* game = nullptr;

  /// Builds the root and, unless told otherwise, the scene's controller, player and hint
  /// marker, then runs one frame so that frame times are those of play (1/60 s).
  explicit LevelWorld(float objectShowUpTime = 0.35f, bool withScene = true) {
    playingView = test_root::BuildRoot(h.engine).playingView;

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

}  // namespace level_world
