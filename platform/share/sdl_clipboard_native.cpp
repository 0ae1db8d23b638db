/*
 * Puts text on the clipboard with a single SDL call, so failures surface in SetText and Outcome
 * reports success.
 */
#include <SDL.h>

#include "platform/share/clipboard.h"

namespace platform {

Result<void> SdlClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    return Failure{std::string("cannot put the text on the clipboard: ") + SDL_GetError()};
  }
  return {};
}

std::optional<Result<void>> SdlClipboard::Outcome() {
  return Result<void>{};
}

}  // namespace platform
