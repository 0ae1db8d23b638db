// What every game test stands on: the harness's engine with a silent sound output and an
// in-memory store installed, and, when asked for, the game's own long-lived root built on it
// (the same services and views a run has, so a new service is there in tests too).
//
// Shared by the game's tests and benchmarks; free of any test framework.
#pragma once

#include <memory>
#include <string>

#include "game/scenes/game_scenes.h"
#include "game/services/ad_manager.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/audio.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_text.h"
#include "tests/support/harness.h"

namespace testing_support {

/// The scene settings of a test root: the game's defaults, but an ad network that loads nothing
/// by itself (tests make placements ready by hand). Its clips are silent and named by role.
inline Zendrix::scenes::SceneSettings TestSceneSettings() {
  Zendrix::scenes::SceneSettings settings;
  settings.ads.network.mode = platform::AdNetworkMode::kNever;
  return settings;
}

/// The engine of a game test, on silent audio and an in-memory store, and the game's root once
/// BuildRoot has made it.
struct GameFixture {
  /// The silent output, keeping a record of every call (unless another output was given).
  std::shared_ptr<platform::SilentAudioBackend> audio =
      std::make_shared<platform::SilentAudioBackend>();
  Harness h;
  platform::ScopedAudio scopedAudio;
  platform::ScopedPreferences prefs{h.engine};

  // The root's parts, null until BuildRoot.
  Zendrix::ServicesManager* hub = nullptr;
  Zendrix::SoundManager* sound = nullptr;
  Zendrix::ShareManager* share = nullptr;
  Zendrix::AdManager* ads = nullptr;
  platform::SimulatedAdNetwork* adNetwork = nullptr;
  Zendrix::ViewManager* views = nullptr;
  Zendrix::PlayingViewController* playingView = nullptr;

  /// Plays into `output`, or into `audio` when none is given.
  explicit GameFixture(std::shared_ptr<platform::AudioBackend> output = nullptr)
      : scopedAudio(h.engine, output ? std::move(output) : audio) {}
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  /// Builds the game's long-lived root now, with `settings`. Scenes the views move on to by
  /// themselves ("Loading", "Home") are registered empty unless the test registered them.
  void BuildRoot(const Zendrix::scenes::SceneSettings& settings = TestSceneSettings()) {
    const Zendrix::scenes::Root root = Zendrix::scenes::BuildRoot(h.engine, settings);
    for (const char* name : {Zendrix::scenes::kLoading, Zendrix::scenes::kHome}) {
      if (!h.engine.HasScene(name)) h.engine.RegisterScene(name, [](platform::Engine&) {});
    }
    hub = root.hub;
    sound = hub->soundManager;
    share = hub->shareManager;
    ads = hub->adManager;
    adNetwork = root.adNetwork;
    views = root.views;
    playingView = &views->ingameViewControl->PlayingViewControl();
  }
};

/// The count the playing view's moves text shows ("Number Of Moves: 3" gives 3), or -1.
inline int ShownMoves(const Zendrix::PlayingViewController& view) {
  const std::string& text = view.numberOfMovesTxt->Text();
  const std::string prefix = "Number Of Moves: ";
  return text.rfind(prefix, 0) == 0 ? std::stoi(text.substr(prefix.size())) : -1;
}

}  // namespace testing_support
