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

// The page's safe-area inset on one side (CSS pixels): the padding of its measuring element,
// which the page's style sets from env(safe-area-inset-*).
double SafeInset(int side) {
  return EM_ASM_DOUBLE(
      {
        var el = document.getElementById('safe-area');
        if (!el) return 0;
        var s = getComputedStyle(el);
        var v = $0 == 0 ? s.paddingLeft : $0 == 1 ? s.paddingRight : $0 == 2 ? s.paddingBottom : s.paddingTop;
        return parseFloat(v) || 0;
      },
      side);
}

// Sizes the window (the canvas) to the page, which it fills, and tells the app how far in the
// part clear of a notch lies.
void FitCanvas(BrowserLoop& loop) {
  double w = 0.0, h = 0.0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
  int width = std::max(1, static_cast<int>(std::lround(w)));
  int height = std::max(1, static_cast<int>(std::lround(h)));
  if (width == loop.cssWidth && height == loop.cssHeight) return;
  loop.cssWidth = width;
  loop.cssHeight = height;
  // CSS pixels per logical pixel of the letterboxed screen.
  const double scale = std::min(width / 720.0, height / 1280.0);
  if (scale > 0.0) {
    loop.app->SetSafeInsets(static_cast<float>(SafeInset(0) / scale),
                            static_cast<float>(SafeInset(1) / scale),
                            static_cast<float>(SafeInset(2) / scale),
                            static_cast<float>(SafeInset(3) / scale));
  }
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
