// SDL_mixer's functions as the sound card uses them, loaded when the card first opens rather
// than with the program. On the desktop the library brings some thirty others with it (codecs,
// synthesisers, the clients of sound servers), and loading and unloading them cost about ten
// milliseconds of every start and exit, also of runs that never play a sound. The browser
// build links it in.
//
//   Result<const MixerLibrary*> mixer = LoadMixerLibrary();
//   if (mixer) (*mixer)->HaltChannel(-1);
#pragma once

#include <SDL_mixer.h>

#include "platform/files/result.h"

namespace platform {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_ReserveChannels) ReserveChannels;
  decltype(&Mix_GroupChannels) GroupChannels;
  decltype(&Mix_GroupOldest) GroupOldest;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_Paused) Paused;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_GetChunk) GetChunk;
};

/// The library, loaded by the first call; every later call gives the same answer. The error
/// says which library or function is missing. Never unloaded.
Result<const MixerLibrary*> LoadMixerLibrary();

}  // namespace platform
