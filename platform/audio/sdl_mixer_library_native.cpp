/*
 * Turns the first SDL2_mixer library that opens into a table of function pointers. The public call
 * runs the load once and keeps its outcome; the load tries the names in turn, looks up each
 * function, and hands out the table only when all were found.
 */
#include <SDL.h>

#include <string>

#include "platform/audio/sdl_mixer_library.h"

namespace platform {
namespace {

// The run-time names of SDL2_mixer on the systems we build for, most likely first.
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
                                         "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"};

// Looks `name` up; the first name not found is kept in `missing`.
template <class F>
void Find(void* library, const char* name, F& function, std::string& missing) {
  function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  // Lookups go on after a miss, but only the first is reported: without Mix_GroupOldest and
  // Mix_GetChunk, the error names Mix_GroupOldest.
  if (!function && missing.empty()) missing = name;
}

Result<const MixerLibrary*> Load() {
  void* library = nullptr;
  for (const char* name : kLibraryNames) {
    if ((library = SDL_LoadObject(name))) break;
  }
  // SDL_GetError describes the latest failed attempt, so the message speaks of the last name in
  // the list.
  if (!library) return Failure{std::string("SDL2_mixer is not installed (") + SDL_GetError() + ")"};
  static MixerLibrary mixer;  // filled once, here, and read-only afterwards
  std::string missing;
  Find(library, "Mix_OpenAudio", mixer.OpenAudio, missing);
  Find(library, "Mix_CloseAudio", mixer.CloseAudio, missing);
  Find(library, "Mix_AllocateChannels", mixer.AllocateChannels, missing);
  Find(library, "Mix_ReserveChannels", mixer.ReserveChannels, missing);
  Find(library, "Mix_GroupChannels", mixer.GroupChannels, missing);
  Find(library, "Mix_GroupOldest", mixer.GroupOldest, missing);
  Find(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW, missing);
  Find(library, "Mix_FreeChunk", mixer.FreeChunk, missing);
  Find(library, "Mix_PlayChannel", mixer.PlayChannel, missing);
  Find(library, "Mix_HaltChannel", mixer.HaltChannel, missing);
  Find(library, "Mix_Pause", mixer.Pause, missing);
  Find(library, "Mix_Resume", mixer.Resume, missing);
  Find(library, "Mix_Paused", mixer.Paused, missing);
  Find(library, "Mix_Playing", mixer.Playing, missing);
  Find(library, "Mix_Volume", mixer.Volume, missing);
  Find(library, "Mix_GetChunk", mixer.GetChunk, missing);
  if (!missing.empty()) {
    SDL_UnloadObject(library);
    return Failure{"the installed SDL2_mixer has no " + missing + " (it is older than 2.6)"};
  }
  return &mixer;
}

}  // namespace

Result<const MixerLibrary*> LoadMixerLibrary() {
  // A local static is initialised once even when threads race to get here, and a failure is kept
  // just like a success.
  static const Result<const MixerLibrary*> loaded = Load();
  return loaded;
}

}  // namespace platform
