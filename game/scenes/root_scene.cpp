/*
 * Assembles the long-lived objects of the game on one engine: the services hub with sound, sharing
 * and adverts, then the view manager with its views. BuildRoot drives the order: the services come
 * first because the views need the advert network that BuildServices leaves in the returned Root.
 * Settings flow one way, from SceneSettings into the components' fields. The parts find each other
 * through plain addresses and callbacks set here, so the objects they refer to must stay alive
 * together.
 */
#include "game/objects/score_script.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ingame_views_ui.h"
#include "game/scenes/level_select_ui.h"
#include "game/scenes/settings_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/services/ad_manager.h"
#include "game/services/player_options.h"
#include "game/services/primary_ad_controller.h"
#include "game/services/publisher_settings.h"
#include "game/services/secondary_ad_controller.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/sound_synth.h"
#include "game/views/back_key_handler.h"
#include "game/views/home_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/level_select_view_controller.h"
#include "game/views/loading_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/settings_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/audio.h"
#include "platform/share/desktop_share_sheet.h"
#include "platform/ui/ui_modal_layer.h"

namespace Zendrix::scenes {
namespace {

using platform::SceneObject;

// The hub and the ad network of the root; the views come next.
Root BuildServices(platform::Engine& engine, const SceneSettings& settings) {
  SceneObject& hubObject = engine.CreateObject("ServicesManager");
  auto& hub = hubObject.AddComponent<Zendrix::ServicesManager>();

  auto& sound = hubObject.CreateChild("SoundManager").AddComponent<Zendrix::SoundManager>();
  // The silent set is made only when the settings bring no sounds. It is a named local so that the
  // reference below has something to bind to until the last clip is assigned.
  const Zendrix::SynthesizedSounds silent =
      settings.sounds ? Zendrix::SynthesizedSounds{} : Zendrix::SilentGameSounds();
  const Zendrix::SynthesizedSounds& clips = settings.sounds ? *settings.sounds : silent;
  sound.background.audioClip = clips.background;
  sound.button.audioClip = clips.button;
  sound.hitObstacle.audioClip = clips.hitObstacle;
  sound.completedLevel.audioClip = clips.completedLevel;
  sound.levelFailed.audioClip = clips.levelFailed;
  sound.refused.audioClip = clips.refused;
  // Adds one entry per reflect clip, in the order given; an empty list adds none.
  for (const auto& reflect : clips.reflects) sound.reflects.push_back({reflect});

  auto& share = hubObject.CreateChild("ShareManager").AddComponent<Zendrix::ShareManager>();
  Zendrix::ApplyShareSettings(share, settings.publisher.share);
  share.takeScreenshots = settings.screenshots;
  share.screenshotInDataFolder = settings.screenshotsInDataFolder;
  platform::SceneObject& adObject = hubObject.CreateChild("AdManager");
  auto& ads = adObject.AddComponent<Zendrix::AdManager>();
  const Zendrix::AdSettings& adSettings = settings.ads;
  // The network is made before the primary controller, which takes its address as `sdk`. It sits
  // on its own child object, while both controllers share the manager's.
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
  // `views` is left unset here; BuildRoot fills it once the views exist.
  return {.hub = &hub, .adNetwork = &network};
}

ViewManager& BuildViews(platform::Engine& engine, platform::SimulatedAdNetwork& network) {
  // The view manager's object holds no rect, so each view and the modal layer are root rects
  // of the canvas; the modal layer is drawn over all of them.
  SceneObject& viewObject = engine.CreateObject("ViewManager");
  auto& views = viewObject.AddComponent<ViewManager>();
  // The home view comes first because the settings button, the level select and the settings are
  // all built on its object. Their order matters too: the level select is drawn over what was made
  // before it, so it covers the settings button.
  views.homeViewControl = &BuildHomeView(viewObject);
  SceneObject& settingsButton = BuildSettingsButton(views.homeViewControl->Object(), network);
  BuildLevelSelect(views.homeViewControl->Object(), network);
  BuildSettings(views.homeViewControl->Object(), settingsButton, *views.homeViewControl);
  views.loadingViewControl = &BuildLoadingView(viewObject);

  // Made ahead of the in-game view, which puts its pause view on this layer.
  SceneObject& modal = UiChild(viewObject, "ModalLayer", kStretch);
  modal.AddComponent<platform::UiModalLayer>();
  auto& sheet = platform::DesktopShareSheet::Build(modal);
  views.ingameViewControl = &BuildIngameView(viewObject, modal);
  views.ingameViewControl->completeCardControl = &BuildCompleteCard(viewObject);
  // Full-screen adverts open on the modal layer too, over every view.
  network.DrawOn(modal);

  auto& back = viewObject.AddComponent<BackKeyHandler>();
  back.adNetwork = &network;
  // Returns true only when a sheet was open and has now been closed; false means there was nothing
  // to close. The sheet is captured by reference, so it must live as long as the handler.
  back.closeShareSheet = [&sheet] {
    if (!sheet.IsOpen()) return false;
    sheet.Close();
    return true;
  };
  sheet.onButtonPressed = [v = &views] { v->PlayClickButtonSound(); };
  return views;
}

}  // namespace

LoadingViewController& BuildLoadingView(platform::SceneObject& parent) {
  SceneObject& view = UiChild(parent, "LoadingView", kStretch);
  auto& loading = view.AddComponent<LoadingViewController>();
  loading.viewName = "loading";
  SceneObject& panel = UiChild(view, "BlackPanel", kStretch);
  loading.blackPanelImg = &Image(panel, {0.0f, 0.0f, 0.0f, 1.0f});
  SceneObject& title = UiChild(panel, "Title", {.anchoredPosition = {0, 24}, .size = {600, 100}});
  Text(title, "Bantovelle", 64.0f, {1.0f, 1.0f, 1.0f, 0.9f}, true);
  SceneObject& note = UiChild(panel, "Note", {.anchoredPosition = {0, -48}, .size = {600, 50}});
  Text(note, "Loading\u2026", 32.0f, {0.75f, 0.80f, 0.90f, 0.8f});
  // The panel is switched off as well as the view, so activating the view alone leaves the black
  // image and both texts hidden.
  panel.SetActive(false);
  view.SetActive(false);
  return loading;
}

Root BuildRoot(platform::Engine& engine, const SceneSettings& settings) {
  // A local, so the batch stays open over the services, the views and the text size, and ends only
  // as the function returns.
  platform::Engine::BuildBatch batch(engine);
  Root root = BuildServices(engine, settings);
  root.views = &BuildViews(engine, *root.adNetwork);
  // The player's text size holds from the first frame.
  ApplyTextSize(engine);
  return root;
}

}  // namespace Zendrix::scenes
