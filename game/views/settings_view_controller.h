// The settings panel: opened from the home view's settings button, over the home view.
//
// It lists the player's switches, one row each: sound and music (the same switches as the
// home view's own buttons), vibration and reduced motion. A row is a name and a switch; a tap
// anywhere on the row flips it, and the switch shows the stored setting. Every setting is kept
// in the preferences, so it holds across restarts. The close button, the back key, or the home
// view being hidden closes the panel.
//
// The rows are data: a SettingSwitch says what a row is called and how it reads and flips its
// setting, so a new switch is one more entry in the scene's table (game/scenes/settings_ui.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/views/view_controller.h"
#include "platform/math/math.h"

namespace platform {
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

/// One switch of the panel.
struct SettingSwitch {
  /// The row's button object's name ("setting_sound"): what a replay's click names.
  std::string name;
  /// The row's label ("Reduce motion").
  std::string label;
  /// Whether the setting is on now.
  std::function<bool()> isOn;
  /// Flips the setting and stores it.
  std::function<void()> flip;
};

class SettingsViewController : public ViewController {
 public:
  /// A row as the scene built it.
  struct Row {
    SettingSwitch setting;
    /// The switch's track, coloured by the state.
    platform::UiImage* track = nullptr;
    /// The switch's knob, at the left when off and at the right when on.
    platform::UiRect* knob = nullptr;
  };

  /// Colours of a switch.
  struct Look {
    platform::Rgba trackOn{0.27f, 0.76f, 0.45f, 1.0f};
    platform::Rgba trackOff{0.30f, 0.33f, 0.45f, 1.0f};
  };

  // --- set by the scene ----------------------------------------------------------
  std::vector<Row> rows;
  Look look;
  /// Reference pixels the knob sits from the track's centre.
  float knobTravel = 26.0f;
  /// Called after a switch flips (the home view refreshes its own switch buttons).
  std::function<void()> onChanged;

  /// Plays the click, shows the panel and fills it in.
  void Open();
  /// Plays the click and hides the panel.
  void Close();
  bool IsOpen() const { return Object().ActiveInHierarchy(); }
  /// A tap on the row at `index`: plays the click and flips its setting.
  void FlipRow(size_t index);
  /// Shows every row's stored state.
  void OnShow() override;

 protected:
  void OnDeactivated() override;

 private:
  void ShowRow(const Row& row);
};

}  // namespace Zendrix
