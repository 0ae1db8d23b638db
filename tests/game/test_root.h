// The long-lived root that the game scene needs (the services hub with its three services,
// the view manager with the game's home and loading views and a bare in-game view with the
// playing view), built by hand for tests. Unlike the game's own root
// it plays short silent clips named after their role, so a test can tell which sound played.
#pragma once

#include <string>
#include <vector>

#include "game/scenes/ingame_views_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/services/ad_manager.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_text.h"

namespace test_root {

/// A few silent samples under `name`.
inline platform::AudioClipPtr SilentClip(const std::string& name) {
  return platform::AudioClip::FromPcm(name, std::vector<int16_t>(8, 0), 8000, 1);
}

struct Root {
  Zendrix::ServicesManager* hub = nullptr;
  Zendrix::SoundManager* sound = nullptr;
  Zendrix::ShareManager* share = nullptr;
  Zendrix::AdManager* ads = nullptr;
  /// The ad network; it loads nothing by itself: tests make placements ready by hand.
  platform::SimulatedAdNetwork* adNetwork = nullptr;
  ViewManager* views = nullptr;
  PlayingViewController* playingView = nullptr;
};

/// Builds the root on `engine`; the reflect clips are named as given, the others by their role.
inline Root BuildRoot(platform::Engine& engine,
                      const std::vector<std::string>& reflectClips = {"reflect"}) {
  Root r;
  platform::SceneObject& services = engine.CreateObject("Services");
  r.hub = &services.AddComponent<Zendrix::ServicesManager>();
  r.sound = &services.CreateChild("Sound").AddComponent<Zendrix::SoundManager>();
  r.share = &services.CreateChild("Share").AddComponent<Zendrix::ShareManager>();
  platform::SceneObject& adObject = services.CreateChild("Ads");
  r.ads = &adObject.AddComponent<Zendrix::AdManager>();
  r.adNetwork = &services.CreateChild("AdNetwork")
                     .AddComponent<platform::SimulatedAdNetwork>(
                         platform::SimulatedAdSettings{.mode = platform::AdNetworkMode::kNever});
  auto& primary = adObject.AddComponent<Zendrix::PrimaryAdController>();
  primary.sdk = r.adNetwork;
  r.ads->primaryAdController = &primary;
  r.ads->secondaryAdController = &adObject.AddComponent<Zendrix::SecondaryAdController>();
  r.ads->listRewardedAdType = {Zendrix::RewardedAdType::PRIMARY};
  r.hub->soundManager = r.sound;
  r.hub->shareManager = r.share;
  r.hub->adManager = r.ads;
  r.sound->background.audioClip = SilentClip("background");
  r.sound->button.audioClip = SilentClip("button");
  r.sound->hitObstacle.audioClip = SilentClip("hitObstacle");
  r.sound->completedLevel.audioClip = SilentClip("completedLevel");
  r.sound->levelFailed.audioClip = SilentClip("levelFailed");
  for (const std::string& name : reflectClips) r.sound->reflects.push_back({SilentClip(name)});

  platform::SceneObject& ui = engine.CreateObject("UI");
  r.views = &ui.AddComponent<ViewManager>();
  r.views->homeViewControl = &scenes::BuildHomeView(ui);
  r.views->loadingViewControl = &scenes::BuildLoadingView(ui);
  // The end-game view moves on through "Loading" by itself; here that scene is empty.
  for (const char* name : {"Loading", "Home"}) {
    if (!engine.HasScene(name)) engine.RegisterScene(name, [](platform::Engine&) {});
  }
  platform::SceneObject& modal = scenes::UiChild(ui, "ModalLayer", scenes::kStretch);
  modal.AddComponent<platform::UiModalLayer>();
  r.views->ingameViewControl = &scenes::BuildIngameView(ui, modal);
  r.playingView = &r.views->ingameViewControl->PlayingViewControl();
  return r;
}

/// The count the playing view's moves text shows ("Number Of Moves: 3" gives 3).
inline int ShownMoves(const PlayingViewController& view) {
  const std::string& text = view.numberOfMovesTxt->Text();
  const std::string prefix = "Number Of Moves: ";
  return text.rfind(prefix, 0) == 0 ? std::stoi(text.substr(prefix.size())) : -1;
}

}  // namespace test_root
