// The platform's own share chooser, where it has one: in the browser, the Web Share API (a
// phone's share sheet), with the picture as a file where the browser takes files. A request
// the browser cannot take, or a browser without it, goes to the fallback sheet (the game's
// own). The desktop has none: there the game's sheet is all there is.
//
//   auto system = platform::OpenSystemShareSheet(platform::ShareSheetOf(engine));
//   if (system) platform::SetShareSheet(engine, system.get());   // keep it while it is installed
#pragma once

#include <memory>

#include "platform/share/share.h"

namespace platform {

/// The platform's share chooser, handing what it cannot show to `fallback` (not owned; may be
/// nullptr); nullptr where the platform has none.
std::unique_ptr<ShareSheet> OpenSystemShareSheet(ShareSheet* fallback);

}  // namespace platform
