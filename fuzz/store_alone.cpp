// The fuzz build links the preferences store without the engine or SDL. The store reaches
// neither when it is opened on a folder of its own, as the fuzz target does; these stand in for
// the few symbols its files name.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/files/sdl_folders.h"

namespace platform {

size_t Engine::NextServiceId() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

namespace detail {

std::optional<std::filesystem::path> SdlPreferenceFolder(const std::string&, const std::string&) {
  return std::nullopt;
}
std::optional<std::filesystem::path> SdlExecutableFolder() {
  return std::nullopt;
}

}  // namespace detail
}  // namespace platform
