#include "game/views/level_end_views.h"

#include "game/flow/game_trace.h"
#include "game/services/preference_keys.h"
#include "game/services/saved_settings.h"
#include "game/views/view_manager.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

namespace {
// Breaks a text into lines of at most `width` characters at spaces (a longer word stays whole).
std::string Wrap(const std::string& text, size_t width) {
  // Lines are filled greedily, with the joining space counted: at width 7, "one two three" gives
  // "one two" (3 + 1 + 3 fits) and then "three". An empty text comes back empty.
  std::string out, line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}
}  // namespace

void LevelFailedViewController::Show(int level, const std::string& reason) {
  // A reason without a line break gives npos, and substr then takes it whole.
  const std::string first = reason.substr(0, reason.find('\n'));
  reasonTxt->SetText(Wrap("Level " + std::to_string(level) + ": " + first, 34));
}

void LevelFailedViewController::HomeBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  ViewManager::Of(GetEngine()).LoadScene("Home", 0.25f);
}

void LevelsFinishedViewController::PlayAgainBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  // Told as saved only once it is on the disk; a failed write is told as save_failed.
  if (Zendrix::SaveSetting(GetEngine(), Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 1)) {
    GameTrace::SavedLevelWritten(GetEngine()).Raise(1);
  }
  ViewManager::Of(GetEngine()).LoadScene("Ingame", 0.25f);
}

void LevelsFinishedViewController::HomeBtn() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  ViewManager::Of(GetEngine()).LoadScene("Home", 0.25f);
}

}  // namespace Zendrix
