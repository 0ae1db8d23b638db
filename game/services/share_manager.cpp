#include "game/services/share_manager.h"

namespace Zendrix {

platform::Routine ShareManager::CRTakeScreenshot() {
  co_await platform::EndOfFrame{};
  ++screenshotsTaken_;
}

}  // namespace Zendrix
