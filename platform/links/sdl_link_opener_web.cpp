// In the browser an address opens in a new tab (SDL's window.open(address, "_blank")). A
// file:// address names a file of the page's own files, which no tab can open: its bytes go
// into a blob of their type, and the blob's address opens instead.
#include <SDL.h>
#include <emscripten.h>

#include <string_view>

#include "platform/links/link_opener.h"

namespace platform {

Result<void> SdlLinkOpener::Open(const std::string& address) {
  if (std::string_view(address).starts_with("file://")) {
    const int opened = EM_ASM_INT(
        {
          try {
            var path = decodeURIComponent(UTF8ToString($0).substring(7));
            var bytes = FS.readFile(path);
            var type =
                path.toLowerCase().endsWith('.png') ? 'image/png' : 'application/octet-stream';
            var url = URL.createObjectURL(new Blob([bytes], {
              type:
                type
            }));
            window.open(url, '_blank');
            setTimeout(
                function() { URL.revokeObjectURL(url); }, 60000);
            return 1;
          } catch (e) {
            return 0;
          }
        },
        address.c_str());
    if (!opened) return Failure{"cannot open \"" + address + "\": the page cannot read it"};
    return {};
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    return Failure{"cannot open \"" + address + "\": " + SDL_GetError()};
  }
  return {};
}

}  // namespace platform
