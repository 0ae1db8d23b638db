#include "game/scenes/game_scenes.h"

#include "game/services/ad_manager.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/secondary_ad_controller.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/sound_synth.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/audio.h"

namespace scenes {
namespace {

// The game's sounds are synthesized once per process and never change; every root, in any
// engine, shares them. Each engine's output readies them for itself.
const Zendrix::SynthesizedSounds& GameSounds() {
  static const Zendrix::SynthesizedSounds sounds = Zendrix::MakeGameSounds();
  return sounds;
}

void BuildServices(platform::Engine& engine, const SceneSettings& settings) {
  platform::SceneObject& hubObject = engine.CreateObject("ServicesManager");
  auto& hub = hubObject.AddComponent<Zendrix::ServicesManager>();

  auto& sound = hubObject.CreateChild("SoundManager").AddComponent<Zendrix::SoundManager>();
  const Zendrix::SynthesizedSounds& clips = GameSounds();
  for (const auto& clip : clips.All()) platform::Audio::Of(engine).Preload(clip);
  sound.background.audioClip = clips.background;
  sound.button.audioClip = clips.button;
  sound.hitObstacle.audioClip = clips.hitObstacle;
  sound.completedLevel.audioClip = clips.completedLevel;
  sound.levelFailed.audioClip = clips.levelFailed;
  for (const auto& reflect : clips.reflects) sound.reflects.push_back({reflect});

  auto& share = hubObject.CreateChild("ShareManager").AddComponent<Zendrix::ShareManager>();
  platform::SceneObject& adObject = hubObject.CreateChild("AdManager");
  auto& ads = adObject.AddComponent<Zendrix::AdManager>();
  const Zendrix::AdSettings& adSettings = settings.ads;
  auto& network = hubObject.CreateChild("AdNetwork")
                      .AddComponent<platform::SimulatedAdNetwork>(adSettings.network);
  auto& primary = adObject.AddComponent<Zendrix::PrimaryAdController>();
  primary.adGameID = adSettings.adGameID;
  primary.enableTestMode = adSettings.enableTestMode;
  primary.sdk = &network;
  ads.primaryAdController = &primary;
  ads.secondaryAdController = &adObject.AddComponent<Zendrix::SecondaryAdController>();
  ads.bannerAdType = adSettings.bannerAdType;
  ads.showingBannerAdDelay = adSettings.showingBannerAdDelay;
  ads.listShowInterstitialAdConfig = adSettings.interstitialRules;
  ads.showingRewardedVideoAdDelay = adSettings.showingRewardedVideoAdDelay;
  ads.listRewardedAdType = adSettings.rewardedNetworks;

  hub.soundManager = &sound;
  hub.shareManager = &share;
  hub.adManager = &ads;
}

void BuildViews(platform::Engine& engine) {
  platform::SceneObject& viewObject = engine.CreateObject("ViewManager");
  auto& views = viewObject.AddComponent<ViewManager>();
  platform::SceneObject& ingameObject = viewObject.CreateChild("IngameView");
  auto& ingame = ingameObject.AddComponent<IngameViewController>();
  ingame.playingViewControl =
      &ingameObject.CreateChild("PlayingView").AddComponent<PlayingViewController>();
  views.ingameViewControl = &ingame;
}

}  // namespace

void BuildRoot(platform::Engine& engine, const SceneSettings& settings) {
  platform::Engine::BuildBatch batch(engine);
  BuildServices(engine, settings);
  BuildViews(engine);
}

}  // namespace scenes
