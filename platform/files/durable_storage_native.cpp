// On the desktop files are durable once written.
#include "platform/files/durable_storage.h"

namespace platform::detail {

void NoteFileWritten(const std::filesystem::path&, std::size_t) {}
void SyncWrittenFiles() {}

}  // namespace platform::detail
