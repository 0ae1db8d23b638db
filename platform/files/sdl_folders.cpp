#include "platform/files/sdl_folders.h"

#include <SDL.h>

namespace platform::detail {
namespace {

// SDL hands back a folder with a trailing separator, in memory that SDL_free releases.
std::optional<std::filesystem::path> TakeSdlFolder(char* folder) {
  if (folder == nullptr) return std::nullopt;
  std::filesystem::path path(folder);
  SDL_free(folder);
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

}  // namespace

// Both calls work without SDL_Init, so the file layer can ask before the window exists.
std::optional<std::filesystem::path> SdlPreferenceFolder(const std::string& organisation,
                                                         const std::string& application) {
  return TakeSdlFolder(SDL_GetPrefPath(organisation.c_str(), application.c_str()));
}

std::optional<std::filesystem::path> SdlExecutableFolder() {
  return TakeSdlFolder(SDL_GetBasePath());
}

}  // namespace platform::detail
