// The yardstick for the game's start-up and idle cost: an empty SDL2 program that opens a
// 405 x 720 window with a renderer (asked for the way the game asks), clears it and presents.
//
//   empty_window                 one frame, then exit (the start-up yardstick)
//   empty_window --frames N      N frames at 60 a second, paced by the clock (the idle yardstick)
//   empty_window --frames 0      until the window is closed
//
// bench/startup_ratio.sh runs it side by side with the game.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  long long frames = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: empty_window [--frames N]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        405, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 720, 1280);

  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
  auto next = Clock::now();
  bool running = true;
  for (long long n = 0; running && (frames == 0 || n < frames); ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
    }
    SDL_SetRenderDrawColor(renderer, 15, 18, 28, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (frames != 0 && n + 1 == frames) break;  // no wait after the last frame
    next += period;
    std::this_thread::sleep_until(next);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
