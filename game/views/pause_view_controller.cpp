/*
 * Ties the view's visibility to a hold on frozen game time: Open takes the hold, which is also
 * what IsOpen reads, and Close gives it back.
 */
#include "game/views/pause_view_controller.h"

#include "game/views/view_manager.h"

namespace Zendrix {

void PauseViewController::Open() {
  if (IsOpen()) return;
  freeze_ = platform::TimeFreeze::Of(GetEngine()).Freeze();
  Object().SetActive(true);
}

void PauseViewController::Close() {
  if (Object().ActiveSelf()) Object().SetActive(false);
  freeze_.Release();
}

void PauseViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  // Covers a hiding that did not come through Close, such as a parent turned inactive, which would
  // otherwise leave time frozen.
  freeze_.Release();
}

void PauseViewController::ResumeBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Close();
}

void PauseViewController::RestartBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Close();  // first, so that the change's wait runs
  ViewManager::Of(GetEngine()).LoadScene("Ingame", 0.25f);
}

void PauseViewController::HomeBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Close();
  ViewManager::Of(GetEngine()).LoadScene("Home", 0.25f);
}

}  // namespace Zendrix
