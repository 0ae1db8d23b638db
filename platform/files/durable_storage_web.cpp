// The page's sync (pre.js) runs one FS.syncfs at a time and queues the next.
#include <emscripten.h>

#include "platform/files/durable_storage.h"

namespace platform::detail {
namespace {
bool g_written = false;
}

void NoteFileWritten() {
  g_written = true;
}

void SyncWrittenFiles() {
  if (!g_written) return;
  g_written = false;
  EM_ASM({
    if (Module.bantovelleSyncStorage) Module.bantovelleSyncStorage("write");
  });
}

}  // namespace platform::detail
