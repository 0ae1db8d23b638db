/*
 * Returns nullptr whatever the fallback, so callers keep the sheet they have.
 */
#include "platform/share/system_share_sheet.h"

namespace platform {

std::unique_ptr<ShareSheet> OpenSystemShareSheet(ShareSheet* fallback) {
  return nullptr;
}

}  // namespace platform
