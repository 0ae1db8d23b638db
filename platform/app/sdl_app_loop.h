// Running the window's frames until it closes.
//
// On the desktop the app's own loop runs them and paces them. In the browser the page runs one
// frame per display frame (the browser sets the pace; nothing waits or spins), and the call
// never returns to its caller: the frames go on after it. So what the frames use is handed
// over as `owner`, kept alive while they run and destroyed when the window closes.
//
//   auto session = std::make_shared<Session>();   // the engine, the app, the audio...
//   return platform::RunAppFrames(*session->app, std::move(session));
#pragma once

#include <memory>

#include "platform/app/sdl_app.h"

namespace platform {

/// Runs `app`'s frames until its window closes, then destroys `owner` and returns the exit
/// status. In the browser it does not return; `owner` lives as long as the frames run.
int RunAppFrames(SdlApp& app, std::shared_ptr<void> owner);

}  // namespace platform
