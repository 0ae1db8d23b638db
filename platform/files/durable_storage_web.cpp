// The page's sync (Module.syncStorage, from the game's page script) runs one FS.syncfs at a
// time and queues the next.
#include <emscripten.h>

#include <atomic>

#include "platform/files/durable_storage.h"

namespace platform::detail {
namespace {
// Whether a file was written since the last sync; the page's storage is one per process.
std::atomic<bool> g_written{false};
}  // namespace

void NoteFileWritten(const std::filesystem::path& path, std::size_t bytes) {
  g_written = true;
  if (bytes > kStoredAtOnceBytes) return;
  EM_ASM(
      {
        if (Module.storeNow) Module.storeNow(UTF8ToString($0));
      },
      path.c_str());
}

void SyncWrittenFiles() {
  if (!g_written.exchange(false)) return;
  EM_ASM({
    if (Module.syncStorage) Module.syncStorage("write");
  });
}

}  // namespace platform::detail
