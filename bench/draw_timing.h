// What the drawing benchmarks share: a hidden 405 x 720 window with the renderer SDL picks
// first (closed, and the video system quit, when it goes), and the timing of drawn frames.
//
//   testing_support::HiddenWindow window;
//   if (!window.renderer) return state.SkipWithError(window.error.c_str());
//   testing_support::TimeDrawnFrames(state, engine, render, window.renderer);
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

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

/// Times frames of `engine` drawn by `render` on `renderer`, each to the end of the
/// renderer's work (a one-pixel read-back), after ten untimed frames for uploads and first-use
/// work; counts what the last frame drew as "drawn".
inline void TimeDrawnFrames(benchmark::State& state, platform::Engine& engine,
                            platform::RenderSystem& render, SDL_Renderer* renderer) {
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  for (int i = 0; i < 10; ++i) render.OnDraw(engine);
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    render.OnDraw(engine);
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["drawn"] = static_cast<double>(render.DrawnLastPass());
}

}  // namespace testing_support
