// The browser's frames: emscripten's main loop on the display's frames, over the app's
// one-frame step. The canvas follows the page's size (in device pixels, so text stays sharp on
// dense screens), and what the frame wrote to the saved data goes to the browser's storage.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/app/sdl_app_loop.h"
#include "platform/files/durable_storage.h"

namespace platform {
namespace {

constexpr double kLongestStep = 1.0 / 30.0;
constexpr double kFirstStep = 1.0 / 60.0;

struct BrowserLoop {
  SdlApp* app = nullptr;
  std::shared_ptr<void> owner;
  double lastMs = -1.0;
  int cssWidth = 0;
  int cssHeight = 0;
};

// Sizes the window (the canvas) to the page's box for it, which the page's style letterboxes.
void FitCanvas(BrowserLoop& loop) {
  double w = 0.0, h = 0.0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
  int width = std::max(1, static_cast<int>(std::lround(w)));
  int height = std::max(1, static_cast<int>(std::lround(h)));
  if (width == loop.cssWidth && height == loop.cssHeight) return;
  loop.cssWidth = width;
  loop.cssHeight = height;
  // With high-density drawing allowed, SDL makes the canvas's pixels this size times the
  // device's pixel ratio and keeps its style at this size.
  SDL_SetWindowSize(loop.app->Window(), width, height);
}

void Frame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const double now = emscripten_get_now();
  const double dt =
      loop->lastMs < 0.0 ? kFirstStep : std::min((now - loop->lastMs) / 1000.0, kLongestStep);
  loop->lastMs = now;
  FitCanvas(*loop);
  const bool going = loop->app->RunFrame(static_cast<float>(dt));
  if (loop->app->FrameCount() == 1) {
    EM_ASM({
      if (Module.firstFrame) Module.firstFrame();
    });
  }
  detail::SyncWrittenFiles();
  if (!going) {
    emscripten_cancel_main_loop();
    delete loop;
  }
}

}  // namespace

int RunAppFrames(SdlApp& app, std::shared_ptr<void> owner) {
  auto* loop = new BrowserLoop{.app = &app, .owner = std::move(owner)};
  // 0 frames a second: on the browser's animation frames. Simulating an endless loop ends the
  // caller here, so that nothing after this line runs while the frames go on.
  emscripten_set_main_loop_arg(Frame, loop, 0, 1);
  return 0;
}

}  // namespace platform
