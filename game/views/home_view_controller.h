// The home view: the title screen's interface.
//
// When shown, the title grows in, the play button's image starts to pulse, and the side and
// bottom buttons slide in (sound from the right, music from the left, then rate, then the two
// shares). The sound and music switches show the image of their stored setting. Play loads
// the game scene; the other buttons flip a switch, open the store page or share a link. When
// the view becomes inactive its elements go back to their hidden layout (the play image keeps
// its colour, so a pulse cut short starts the next one from where it was).
#pragma once

#include "game/views/view_controller.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace platform {
class SceneObject;
class UiImage;
class UiRect;
}  // namespace platform

namespace Zendrix {

class HomeViewController : public ViewController {
 public:
  // --- set by the scene ----------------------------------------------------------
  /// The game's title.
  platform::UiRect* gameNameTrans = nullptr;
  /// The play button's image; its alpha pulses.
  platform::UiImage* playBtnImg = nullptr;
  /// The group of the two sound-switch images.
  platform::UiRect* soundBtnsTrans = nullptr;
  /// The group of the two music-switch images.
  platform::UiRect* musicBtnsTrans = nullptr;
  platform::UiRect* rateAppBtnTrans = nullptr;
  platform::UiRect* facebookShareBtnTrans = nullptr;
  platform::UiRect* twitterShareBtnTrans = nullptr;
  /// Shown while sound is on.
  platform::SceneObject* soundOnBtn = nullptr;
  /// Shown while sound is off.
  platform::SceneObject* soundOffBtn = nullptr;
  /// Shown while music is on.
  platform::SceneObject* musicOnBtn = nullptr;
  /// Shown while music is off.
  platform::SceneObject* musicOffBtn = nullptr;

  /// Anchored x of the sound group when shown and when hidden; y of the bottom row likewise.
  static constexpr float kSoundShownX = 80.0f, kSoundHiddenX = 500.0f;
  static constexpr float kMusicShownX = -80.0f, kMusicHiddenX = -500.0f;
  static constexpr float kBottomShownY = 150.0f, kBottomHiddenY = -150.0f;
  /// Seconds of each entrance slide and of the title's growth.
  static constexpr float kEntranceTime = 0.5f;

  /// The entrance, and the switch images of the stored settings.
  void OnShow() override;
  /// The play image's pulse: from its alpha now down to 0.2 and back, a second a cycle, while
  /// the view is shown.
  platform::Routine CRFadingPlayBtnImg();
  /// The buttons' slides at 0, 0.15 and 0.3 s, started on the view manager.
  platform::Routine CRShowButtons();

  // --- button handlers: each plays the click first ---------------------------------
  /// Loads "Ingame" directly after 0.25 s.
  void PlayBtn();
  void ToggleSound();
  void ToggleMusic();
  void FacebookShareBtn();
  void TwitterShareBtn();
  /// Opens the store page.
  void RateAppBtn();

  /// Shows the sound and music switches as they are stored (after the settings panel flips one).
  void RefreshSwitchImages() {
    ShowSoundImages();
    ShowMusicImages();
  }

 protected:
  /// Puts the layout back to hidden.
  void OnDeactivated() override;

 private:
  void ShowSoundImages();
  void ShowMusicImages();

  // The pulse's state.
  float fadingTime = 0.5f;
  float t = 0.0f;
  platform::Rgba startColor{};
  platform::Rgba endColor{};
};

}  // namespace Zendrix
