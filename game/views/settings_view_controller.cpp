/*
 * Opens, closes and refreshes the settings panel. A row keeps no copy of its state: OnShow and
 * FlipRow both go through ShowRow, which asks the setting itself, so what is drawn follows what is
 * stored.
 */
#include "game/views/settings_view_controller.h"

#include "game/views/view_manager.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace Zendrix {

void SettingsViewController::Open() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Object().SetActive(true);
  OnShow();
}

void SettingsViewController::Close() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Object().SetActive(false);
}

void SettingsViewController::OnShow() {
  for (const Row& row : rows) ShowRow(row);
}

void SettingsViewController::FlipRow(size_t index) {
  if (index >= rows.size()) return;
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  const Row& row = rows[index];
  if (row.setting.flip) row.setting.flip();
  // Drawn after the flip, and before onChanged, so the row reads the new state.
  ShowRow(row);
  if (onChanged) onChanged();
}

void SettingsViewController::ShowRow(const Row& row) {
  // A row without an isOn function shows as off.
  const bool on = row.setting.isOn && row.setting.isOn();
  if (row.track) row.track->SetColor(on ? look.trackOn : look.trackOff);
  if (row.knob) row.knob->SetAnchoredPosition({on ? knobTravel : -knobTravel, 0.0f});
}

void SettingsViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  // Hidden with the home view: closed, so the home screen comes back without it.
  Object().SetActive(false);
}

}  // namespace Zendrix
