// The browser's share sheet through the page's shareWithBrowser (the page's own script), which
// reads the picture from the page's files and asks navigator.share.
#include <emscripten.h>

#include <filesystem>
#include <string>

#include "platform/share/system_share_sheet.h"

namespace platform {
namespace {

class BrowserShareSheet : public ShareSheet {
 public:
  explicit BrowserShareSheet(ShareSheet* fallback) : fallback_(fallback) {}

  void Show(const ShareRequest& request) override {
    std::string text = request.text.value_or("");
    // The page's function takes a single text, so the subject stands in when there is no text.
    if (text.empty() && request.subject) text = *request.subject;
    std::string file;
    std::string name;
    for (const ShareRequest::File& f : request.files) {
      // Takes the first file that is a PNG or has no stated type; further files are not passed to
      // the browser.
      if (f.mimeType.empty() || f.mimeType == "image/png") {
        file = f.path;
        name = std::filesystem::path(f.path).filename().string();
        break;
      }
    }
    const int taken = EM_ASM_INT(
        {
          var share = Module['shareWithBrowser'];
          if (!share) return 0;
          var path = UTF8ToString($1);
          var bytes = null;
          try {
            // readFile throws when the file cannot be read; the share then goes on without a
            // picture.
            if (path) bytes = FS.readFile(path);
          } catch (e) {
            bytes = null;
          }
          return share(UTF8ToString($0), UTF8ToString($2), bytes) ? 1 : 0;
        },
        text.c_str(), file.c_str(), name.c_str());
    // Zero means the page has no shareWithBrowser or it declined. The fallback gets the whole
    // original request, not the reduced text and file.
    if (!taken && fallback_) fallback_->Show(request);
  }

 private:
  // Not owned, and used on later Show calls, so it must outlive this sheet.
  ShareSheet* fallback_;
};

}  // namespace

std::unique_ptr<ShareSheet> OpenSystemShareSheet(ShareSheet* fallback) {
  return std::make_unique<BrowserShareSheet>(fallback);
}

}  // namespace platform
