#include "game/views/pause_view_controller.h"

#include <cassert>

#include "game/views/view_manager.h"

namespace {
ViewManager& Views(platform::Engine& engine) {
  ViewManager* views = ViewManager::Instance(engine);
  assert(views && "no ViewManager: the pause view hangs under it");
  return *views;
}
}  // namespace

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
  freeze_.Release();
}

void PauseViewController::ResumeBtn() {
  Views(GetEngine()).PlayClickButtonSound();
  Close();
}

void PauseViewController::RestartBtn() {
  Views(GetEngine()).PlayClickButtonSound();
  Close();  // first, so that the change's wait runs
  Views(GetEngine()).LoadScene("Ingame", 0.25f);
}

void PauseViewController::HomeBtn() {
  Views(GetEngine()).PlayClickButtonSound();
  Close();
  Views(GetEngine()).LoadScene("Home", 0.25f);
}
