// The authoring of the game's three scenes and of the long-lived root, in code.
//
// Each builder creates its scene's objects with their components and settings.
// The root (services hub and view manager) is built once, before the first
// scene, and survives every scene load.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/services/ad_settings.h"
#include "game/services/publisher_settings.h"
#include "game/services/sound_synth.h"
#include "platform/core/engine.h"

namespace platform {
class SimulatedAdNetwork;
}

namespace Zendrix {

class ViewManager;
class ServicesManager;

namespace scenes {

/// What the command line changes in the authored scenes.
struct SceneSettings {
  /// When not 0, the Ingame scene builds this level instead of the saved one.
  int testingLevel = 0;
  /// When set, the Ingame scene builds this level text (a --level-file) as the testing level,
  /// even an empty one (which cannot be built).
  std::optional<std::string> testingLevelText;
  /// Advertising: networks, rules and the simulated network (its mode included).
  Zendrix::AdSettings ads;
  /// The publisher's addresses and texts (the game's defaults unless the file says others).
  Zendrix::PublisherSettings publisher;
  /// False: no screenshot is taken at a completed level or a lost last move (batch runs).
  bool screenshots = true;
  /// False: screenshots stay out of the data folder (runs whose settings write nothing).
  bool screenshotsInDataFolder = true;
  /// The clips the sound service plays (a window run's SoundLibrary); none: clips that carry
  /// only their names, for runs that play nothing, so nothing is synthesized.
  std::shared_ptr<const Zendrix::SynthesizedSounds> sounds;
};

inline constexpr const char* kHome = "Home";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kIngame = "Ingame";

/// Registers "Home", "Loading" and "Ingame" with the engine.
void RegisterGameScenes(platform::Engine& engine, const SceneSettings& settings);
/// The long-lived root's parts that callers reach for; they live as long as the engine.
struct Root {
  Zendrix::ServicesManager* hub = nullptr;
  ViewManager* views = nullptr;
  platform::SimulatedAdNetwork* adNetwork = nullptr;
};

/// Builds the long-lived root objects now: the services hub, and the view manager with the
/// whole interface (home, loading and in-game views, and the modal layer with the share sheet).
Root BuildRoot(platform::Engine& engine, const SceneSettings& settings);

// One builder per scene, each in its own file.
void BuildHomeScene(platform::Engine& engine);
void BuildLoadingScene(platform::Engine& engine);
void BuildIngameScene(platform::Engine& engine, const SceneSettings& settings);

}  // namespace scenes

}  // namespace Zendrix
