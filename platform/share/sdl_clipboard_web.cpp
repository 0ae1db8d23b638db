// The browser's clipboard: SDL keeps a text of its own there, so the text goes to the page's
// navigator.clipboard.writeText, which answers later; the page keeps the answer for Outcome.
#include <emscripten.h>

#include "platform/share/clipboard.h"

namespace platform {

Result<void> SdlClipboard::SetText(const std::string& text) {
  ++asked_;
  const int started = EM_ASM_INT(
      {
        var clip = Module.clipboardWrites || (Module.clipboardWrites = {});
        var id = $1;
        if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
        clip[id] = 'pending';
        navigator.clipboard.writeText(UTF8ToString($0)).then(
            function () { clip[id] = 'done'; },
            function (e) {
              clip[id] = 'failed';
              console.warn('bantovelle: the clipboard refused the text', e);
            });
        return 1;
      },
      text.c_str(), asked_);
  if (!started) return Failure{"cannot put the text on the clipboard: the browser has none here"};
  return {};
}

std::optional<Result<void>> SdlClipboard::Outcome() {
  const int state = EM_ASM_INT(
      {
        var clip = Module.clipboardWrites || {};
        var s = clip[$0];
        if (s === 'done' || s === 'failed') delete clip[$0];
        return s === 'done' ? 1 : s === 'failed' ? 2 : s === 'pending' ? 0 : 3;
      },
      asked_);
  if (state == 0) return std::nullopt;
  if (state == 2) return Result<void>{Failure{"cannot put the text on the clipboard: the browser refused it"}};
  return Result<void>{};
}

}  // namespace platform
