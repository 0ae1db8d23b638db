// The settings panel, built onto the home view.
#pragma once

#include "platform/core/scene_object.h"

namespace platform {
class SimulatedAdNetwork;
}

namespace Zendrix {

class HomeViewController;
class SettingsViewController;

namespace scenes {

/// The home view's settings button, in its top right corner, kept under `network`'s banner
/// strip. Built before the views that may cover it (the level select).
platform::SceneObject& BuildSettingsButton(platform::SceneObject& homeView,
                                           platform::SimulatedAdNetwork& network);
/// The panel that `button` opens, under `homeView` (closed), over everything built before it;
/// `home` refreshes its switches after a change.
SettingsViewController& BuildSettings(platform::SceneObject& homeView, platform::SceneObject& button,
                                      HomeViewController& home);

}  // namespace scenes

}  // namespace Zendrix
