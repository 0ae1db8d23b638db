#include "platform/app/sdl_app_loop.h"

namespace platform {

int RunAppFrames(SdlApp& app, std::shared_ptr<void> owner) {
  int status = app.Run();
  owner.reset();
  return status;
}

}  // namespace platform
