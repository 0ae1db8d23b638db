/*
 * Filters a request, announces it and passes it to the engine's sheet. The sheet pointer and the
 * event share one per-engine slot, so requests are announced even where no sheet is installed.
 */
#include "platform/share/share.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/core/app_identity.h"

namespace platform {
namespace {
struct ShareSlot {
  ShareSheet* sheet = nullptr;
  Event<const ShareRequest&> requested;
};
}  // namespace

ShareRequest& ShareRequest::AddFile(std::string path, std::string mimeType) {
  files.push_back({std::move(path), std::move(mimeType)});
  return *this;
}

ShareRequest& ShareRequest::SetSubject(std::string value) {
  subject = std::move(value);
  return *this;
}

ShareRequest& ShareRequest::SetText(std::string value) {
  text = std::move(value);
  return *this;
}

// A subject or text that is set but empty counts as absent.
bool ShareRequest::IsEmpty() const {
  return files.empty() && (!subject || subject->empty()) && (!text || text->empty());
}

void SetShareSheet(Engine& engine, ShareSheet* sheet) {
  engine.Service<ShareSlot>().sheet = sheet;
}

ShareSheet* ShareSheetOf(Engine& engine) {
  return engine.Service<ShareSlot>().sheet;
}

Event<const ShareRequest&>& ShareRequested(Engine& engine) {
  return engine.Service<ShareSlot>().requested;
}

void Share(Engine& engine, ShareRequest request) {
  std::erase_if(request.files, [](const ShareRequest::File& file) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is left out like a
    // missing one.
    if (!file.path.empty() && std::filesystem::is_regular_file(file.path, ec)) return false;
    PrintNote("share: leaving out \"%s\": there is no such file", file.path.c_str());
    return true;
  });
  // Checked after the filter, because dropping files can empty a request: one missing picture and
  // no text stops here, unannounced.
  if (request.IsEmpty()) {
    PrintNote("share: warning: nothing to share (no file, subject or text)");
    return;
  }
  ShareRequested(engine).Raise(request);
  if (ShareSheet* sheet = ShareSheetOf(engine)) sheet->Show(request);
}

}  // namespace platform
