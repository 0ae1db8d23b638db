#include <SDL.h>

#include "platform/links/link_opener.h"

namespace platform {

// SDL starts the system's opener with the address as one argument, never through a shell.
Result<void> SdlLinkOpener::Open(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) != 0) {
    return Failure{"cannot open \"" + address + "\": " + SDL_GetError()};
  }
  return {};
}

}  // namespace platform
