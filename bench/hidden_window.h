// A hidden 405 x 720 window with the renderer SDL picks first, for the drawing benchmarks;
// closed, and the video system quit, when it goes.
//
//   testing_support::HiddenWindow window;
//   if (!window.renderer) return state.SkipWithError(window.error.c_str());
#pragma once

#include <SDL.h>

#include <string>

namespace testing_support {

struct HiddenWindow {
  HiddenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    videoStarted = true;
    window = SDL_CreateWindow("draw", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 405, 720,
                              SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) error = SDL_GetError();
  }
  ~HiddenWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // null when the window or its renderer could not be made
  std::string error;
  bool videoStarted = false;
};

}  // namespace testing_support
