#include "platform/app/sdl_app_loop.h"

namespace platform {

int RunAppFrames(SdlApp& app, std::shared_ptr<void> owner) {
  // A picture that stands still is not drawn again: a software graphics driver would spend
  // most of an idle frame on it.
  app.SetSkipsUnchangedFrames(true);
  int status = app.Run();
  owner.reset();
  return status;
}

}  // namespace platform
