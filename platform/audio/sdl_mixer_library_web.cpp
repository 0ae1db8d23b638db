/*
 * Fills the same table with the addresses of linked-in functions, so callers work alike on both
 * builds and this load cannot fail.
 */
#include "platform/audio/sdl_mixer_library.h"

namespace platform {

// The page has SDL_mixer linked in.
Result<const MixerLibrary*> LoadMixerLibrary() {
  // The initialisers must keep the struct's field order; a field left out would silently be null.
  static const MixerLibrary mixer{
      .OpenAudio = &Mix_OpenAudio,
      .CloseAudio = &Mix_CloseAudio,
      .AllocateChannels = &Mix_AllocateChannels,
      .ReserveChannels = &Mix_ReserveChannels,
      .GroupChannels = &Mix_GroupChannels,
      .GroupOldest = &Mix_GroupOldest,
      .LoadWAV_RW = &Mix_LoadWAV_RW,
      .FreeChunk = &Mix_FreeChunk,
      .PlayChannel = &Mix_PlayChannel,
      .HaltChannel = &Mix_HaltChannel,
      .Pause = &Mix_Pause,
      .Resume = &Mix_Resume,
      .Paused = &Mix_Paused,
      .Playing = &Mix_Playing,
      .Volume = &Mix_Volume,
      .GetChunk = &Mix_GetChunk,
  };
  return &mixer;
}

}  // namespace platform
