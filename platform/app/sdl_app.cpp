#include "platform/app/sdl_app.h"

#include "platform/input/back_key.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/core/app_identity.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

constexpr float kLongestStep = 1.0f / 30.0f;
constexpr float kFirstStep = 1.0f / 60.0f;

std::string SdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// Every texture (and its smaller copies) of the shapes and of the engine's sprites and
// images, shown now or once their object shows (the views of the interface); `hold` keeps
// them alive.
std::vector<const Texture*> TexturesShown(const Engine& engine, std::vector<TexturePtr>& hold) {
  for (int f = 0; f < kShapeFinishCount; ++f) {
    for (int s = 0; s < kShapeCount; ++s) {
      hold.push_back(ShapeTexture(static_cast<Shape>(s), static_cast<ShapeFinish>(f)));
    }
  }
  for (const Sprite* s : engine.FindComponentsIncludingInactive<Sprite>()) {
    hold.push_back(s->GetTexture());
  }
  for (const UiImage* i : engine.FindComponentsIncludingInactive<UiImage>()) {
    hold.push_back(i->GetTexture());
  }
  std::vector<const Texture*> all;
  for (const TexturePtr& t : hold) {
    for (const Texture* level = t.get(); level; level = level->Smaller()) all.push_back(level);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// A font size the interface's texts use, with every character they show at it.
struct FontInUse {
  int pixelSize = 0;
  bool bold = false;
  std::string characters;  // UTF-8, each character once
};

// The font sizes of the engine's texts, shown now or once their view opens, where a
// reference pixel is `pixelsPerUnit` output pixels.
std::vector<FontInUse> FontsInUse(const Engine& engine, float pixelsPerUnit) {
  std::map<std::pair<int, bool>, std::set<std::string>> found;
  for (const UiText* t : engine.FindComponentsIncludingInactive<UiText>()) {
    if (!t->IsShown()) continue;
    std::set<std::string>& characters = found[{t->PixelSizeAt(pixelsPerUnit), t->IsBold()}];
    const std::string& text = t->Text();
    for (std::size_t i = 0; i < text.size();) {
      // A UTF-8 character: its lead byte, then the bytes that continue it (10xxxxxx).
      std::size_t end = i + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      if (text[i] != '\n') characters.insert(text.substr(i, end - i));
      i = end;
    }
  }
  std::vector<FontInUse> fonts;
  for (const auto& [size, characters] : found) {
    FontInUse& f = fonts.emplace_back(FontInUse{.pixelSize = size.first, .bold = size.second});
    for (const std::string& c : characters) f.characters += c;
  }
  return fonts;
}

}  // namespace

// Draws the pixels of the textures shown, finds the font and readies it at the sizes of the
// texts, on a few helper threads while the window goes on; they stop at their next step, and
// are joined, when it goes. A texture's first read is safe from any thread and the fonts have
// a lock of their own, so a frame that needs one before the helpers are done draws it or
// waits for it.
struct SdlApp::DrawAhead {
  DrawAhead(const Engine& engine, float pixelsPerUnit)
      : textures(TexturesShown(engine, held)), fonts(FontsInUse(engine, pixelsPerUnit)) {
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < helpers; ++i) {
      threads.emplace_back([this, i](std::stop_token stop) {
        if (i == 0 && FindInterfaceFont()) WarmFonts(stop);
        for (std::size_t n = next++; n < textures.size() && !stop.stop_requested(); n = next++)
          (void)textures[n]->Pixels();
      });
    }
  }

  // Opening a font at a size and drawing its first glyphs takes a good part of a millisecond
  // a size: done here, the first frame only lays its texts out. The sizes the first frames
  // drew at the last start come first, and alone: the others wait until a view needs them.
  void WarmFonts(const std::stop_token& stop) const {
    const std::vector<std::pair<int, bool>> first = KeptFirstFontSizes();
    auto warm = [&](int size, bool bold) {
      auto used = std::find_if(fonts.begin(), fonts.end(), [&](const FontInUse& f) {
        return f.pixelSize == size && f.bold == bold;
      });
      WarmFont(size, bold, used != fonts.end() ? std::string_view(used->characters) : "0");
    };
    for (const auto& [size, bold] : first) {
      if (stop.stop_requested()) return;
      warm(size, bold);
    }
    if (!first.empty()) return;
    for (const FontInUse& f : fonts) {
      if (stop.stop_requested()) return;
      warm(f.pixelSize, f.bold);
    }
  }

  std::vector<TexturePtr> held;  // what `textures` point into
  std::vector<const Texture*> textures;
  std::vector<FontInUse> fonts;
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> threads;  // last, so they are stopped and joined first
};

SdlApp::SdlApp(Engine& engine, SdlAppSettings settings)
    : engine_(&engine), settings_(std::move(settings)) {}

// The mouse's window position (SDL's points, y down) on the logical screen (y up), worked out
// to the very pixel as SDL's renderer did it when it letterboxed the screen itself: in whole
// logical pixels, through the window's points per output pixel.
Vec2 SdlApp::FromSdl(int x, int y) const {
  const Vec2 size = backend_->TargetSize();
  int outW = 0, outH = 0, winW = 0, winH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0 ||
      settings_.logicalSize.x <= 0.0f) {
    return {static_cast<float>(x), size.y - static_cast<float>(y)};
  }
  SDL_GetWindowSize(window_, &winW, &winH);
  const float dpiX = static_cast<float>(winW) / static_cast<float>(outW);
  const float dpiY = static_cast<float>(winH) / static_cast<float>(outH);
  const LetterboxRect box = Letterbox({static_cast<float>(outW), static_cast<float>(outH)}, size);
  const int lx = static_cast<int>((x - static_cast<int>(box.x * static_cast<double>(dpiX))) /
                                  (box.scale * dpiX));
  const int ly = static_cast<int>((y - static_cast<int>(box.y * static_cast<double>(dpiY))) /
                                  (box.scale * dpiY));
  return {static_cast<float>(lx), size.y - static_cast<float>(ly)};
}

// A finger's position (0..1 across the window, y down) on the logical screen (y up), as SDL's
// renderer made it when it letterboxed the screen, but not held to the screen's edges.
Vec2 SdlApp::FingerToLogical(float x, float y) const {
  const Vec2 size = backend_->TargetSize();
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0 ||
      settings_.logicalSize.x <= 0.0f) {
    return {x * size.x, (1.0f - y) * size.y};
  }
  const float physicalW = static_cast<float>(outW), physicalH = static_cast<float>(outH);
  const LetterboxRect box = Letterbox({physicalW, physicalH}, size);
  const float fx = (x - static_cast<float>(box.x) / physicalW) /
                   (static_cast<float>(box.width) / physicalW);
  const float fy = (y - static_cast<float>(box.y) / physicalH) /
                   (static_cast<float>(box.height) / physicalH);
  return {fx * size.x, (1.0f - fy) * size.y};
}

void SdlApp::SetSafeInsets(float left, float right, float bottom, float top) {
  safeInsets_ = {{std::max(0.0f, left), std::max(0.0f, bottom)},
                 {std::max(0.0f, right), std::max(0.0f, top)}};
}

void SdlApp::UpdateVisibleScreen() {
  VisibleScreen& seen = VisibleScreen::Of(*engine_);
  seen.visible = backend_->VisibleArea();
  seen.safe = {seen.visible.min + safeInsets_.min, seen.visible.max - safeInsets_.max};
  if (seen.safe.max.x <= seen.safe.min.x || seen.safe.max.y <= seen.safe.min.y) {
    seen.safe = seen.visible;
  }
}

Result<std::unique_ptr<SdlApp>> SdlApp::Open(Engine& engine, SdlAppSettings settings) {
  std::unique_ptr<SdlApp> app(new SdlApp(engine, std::move(settings)));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Failure{SdlError("the window system did not start")};
  }
  app->videoStarted_ = true;
  // A click that focuses the window is a click too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  const SdlAppSettings& s = app->settings_;
  const std::string& title = s.title.empty() ? RunningApp().application : s.title;
  // Drawn in device pixels where the screen is dense (a phone's browser), so text stays sharp.
  app->window_ = SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, s.width),
      std::max(1, s.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!app->window_) return Failure{SdlError("cannot open the window")};
  SDL_SetWindowMinimumSize(app->window_, 90, 160);

  // Never ask for the accelerated flag: with no such driver (a dummy display) SDL gives
  // nothing rather than its software renderer. Vsync is asked for, then dropped if need be.
  app->renderer_ = SDL_CreateRenderer(app->window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!app->renderer_) app->renderer_ = SDL_CreateRenderer(app->window_, -1, 0);
  if (!app->renderer_) app->renderer_ = SDL_CreateRenderer(app->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!app->renderer_) return Failure{SdlError("cannot draw in the window")};

  // Textures made by code (the shapes, the interface's art), the font search and the fonts'
  // first glyphs are CPU work of their own: helpers do them while the renderer builds its
  // drawing program, so the first frame finds both ready. They start only now: threads of
  // this process running while the graphics libraries load slow the loading more than the
  // work takes. The texts' sizes are reckoned as the interface draws them, on the backend.
  app->backend_ = std::make_unique<SdlRenderBackend>(app->renderer_, s.logicalSize);
  if (!s.keepFolder.empty()) KeepFontChoiceIn(s.keepFolder / "fonts.txt");
  app->drawingAhead_ = std::make_unique<DrawAhead>(
      engine, UiSystem::PixelsPerUnit(app->backend_->TargetSize(), app->backend_->OutputScale()));
  app->backend_->PrepareDrawing();
  app->backend_->SetLetterboxColor(s.letterbox);
  app->render_ = std::make_unique<RenderSystem>(*app->backend_);
  app->render_->SetClearColor(s.background);
  app->render_->Attach(engine);
  app->ui_.Attach(engine, app->render_.get());
  app->pending_.reserve(16);
  return app;
}

SdlApp::~SdlApp() {
  drawingAhead_.reset();  // before the fonts close
  ui_.Detach();
  render_.reset();
  backend_.reset();
  CloseFonts();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlApp::Run() {
  lastFrameStart_ = SDL_GetPerformanceCounter();
  nextFrame_ = Clock::now();
  float dt = kFirstStep;
  auto limitReached = [this] { return settings_.frameLimit && frames_ >= *settings_.frameLimit; };
  while (!limitReached() && !closing_) {
    if (IsAway()) {
      WaitWhileAway();
      // Back where it was: the next frame is a first frame again, not the time away.
      lastFrameStart_ = SDL_GetPerformanceCounter();
      nextFrame_ = Clock::now();
      dt = kFirstStep;
      continue;
    }
    if (!RunFrame(dt)) break;
    if (limitReached()) break;
    Pace(presented_);
    // Nothing to draw until an event comes: the events are left for the next frame to take.
    if (settings_.atRest && settings_.atRest()) SDL_WaitEventTimeout(nullptr, kRestWakeMs);
    std::uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - lastFrameStart_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrameStart_ = now;
    dt = std::min(static_cast<float>(elapsed), kLongestStep);
  }
  return 0;
}

void SdlApp::WaitWhileAway() {
  // Nothing steps and nothing sounds; the loop sleeps in the system until an event comes.
  AudioBackend& audio = Audio::Of(*engine_);
  audio.SetSuspended(true);
  SDL_Event e;
  while (IsAway() && !closing_ && SDL_WaitEvent(&e)) {
    if (settings_.onEvent && settings_.onEvent(e)) continue;
    Handle(e);
    // A window uncovered while the game waits shows the frame it left.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && !hidden_) {
      render_->OnDraw(*engine_);
      if (settings_.onFrameDrawn) settings_.onFrameDrawn();
      if (backend_->FinishFrame()) SDL_RenderPresent(renderer_);
    }
  }
  audio.SetSuspended(false);
}

bool SdlApp::RunFrame(float dt) {
  if (closing_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (settings_.onEvent && settings_.onEvent(e)) continue;
    Handle(e);
  }
  if (closing_) return false;
  for (const PointerEvent& p : pending_) {
    engine_->QueuePointerEvent(p);
    if (settings_.onPointerEvent) settings_.onPointerEvent(p, frames_);
  }
  pending_.clear();
  UpdateVisibleScreen();
  engine_->Step(dt);
  BackKey& back = BackKey::Of(*engine_);
  if (back.TakePress() || back.QuitRequested()) {
    closing_ = true;
    if (settings_.onQuit) settings_.onQuit();
  }
  if (settings_.onFrameDrawn) settings_.onFrameDrawn();
  presented_ = backend_->FinishFrame();
  if (presented_) {
    const Clock::time_point presenting = Clock::now();
    SDL_RenderPresent(renderer_);
    longestPresent_ = std::max(longestPresent_, Clock::now() - presenting);
  } else {
    ++skipped_;
  }
  if (frames_ == 0) drawingAhead_.reset();  // done by now, or of no use to the first frame
  if (settings_.onFrameShown) settings_.onFrameShown(frames_);
  if (frames_ == 1 && !settings_.keepFolder.empty()) KeepForNextStart();
  ++frames_;
  return true;
}

void SdlApp::KeepForNextStart() {
  // The font search is fontconfig's alone: it runs beside the frames, and in the browser,
  // where a jthread runs at once, it is quick.
  keeper_ = std::jthread([] { RefreshKeptFontChoice(); });
}

void SdlApp::SetSkipsUnchangedFrames(bool skips) {
  backend_->SetKeepsFrames(skips && !settings_.onFrameDrawn);
}

void SdlApp::Queue(PointerEvent::Kind kind, Vec2 logical) {
  lastPointer_ = logical;
  // Moves within a frame only matter for where they end.
  if (kind == PointerEvent::Kind::kMove && !pending_.empty() &&
      pending_.back().kind == PointerEvent::Kind::kMove) {
    pending_.back().position = logical;
    return;
  }
  pending_.push_back({kind, logical});
}

void SdlApp::Handle(const SDL_Event& e) {
  using Kind = PointerEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      closing_ = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      hidden_ = true;
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      hidden_ = false;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closing_ = true;
      // Hidden, minimised or behind another window, the game waits (as a phone's app does in
      // the background) until it is shown and focused again.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // Shown again, it is in front again, whether or not a focus event follows.
          hidden_ = false;
          unfocused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          unfocused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          break;
        default:
          break;
      }
      // What the window showed may be gone or of another size: the next frame is drawn anew.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          backend_->ForgetShownFrame();
          break;
        default:
          break;
      }
      // A press that loses the window (another window took it) ends where it was.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && holder_ != Holder::kNone) {
        Queue(Kind::kUp, lastPointer_);
        holder_ = Holder::kNone;
      }
      return;
    case SDL_KEYDOWN:
      // The game takes the back key in the coming frame; a press it leaves closes the window.
      if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) {
        BackKey::Of(*engine_).Press();
        if (settings_.onBackKey) settings_.onBackKey(frames_);
      }
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (holder_ != Holder::kNone) return;
      holder_ = Holder::kMouse;
      Queue(Kind::kDown, FromSdl(e.button.x, e.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ != Holder::kMouse) return;
      Queue(Kind::kMove, FromSdl(e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (holder_ != Holder::kMouse) return;
      holder_ = Holder::kNone;
      Queue(Kind::kUp, FromSdl(e.button.x, e.button.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Beside the screen a finger comes out beyond its edges: the interface reaches there.
      const Vec2 logical = FingerToLogical(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        if (holder_ != Holder::kNone) return;
        holder_ = Holder::kTouch;
        finger_ = e.tfinger.fingerId;
        Queue(Kind::kDown, logical);
        return;
      }
      if (holder_ != Holder::kTouch || e.tfinger.fingerId != finger_) return;
      if (e.type == SDL_FINGERUP) holder_ = Holder::kNone;
      Queue(e.type == SDL_FINGERUP ? Kind::kUp : Kind::kMove, logical);
      return;
    }
    default:
      return;
  }
}

void SdlApp::Pace(bool presented) {
  const int target = engine_->TargetFrameRate();
  if (target != appliedFrameRate_) {
    appliedFrameRate_ = target;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int refresh =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    // The display paces the frames when its rate is the one asked for (or none is); the clock
    // otherwise, and when the driver's vsync turns out not to wait.
    const bool displayPace = target <= 0 || (refresh > 0 && std::abs(refresh - target) <= 1);
    SDL_RenderSetVSync(renderer_, displayPace && !vsyncIdle_ ? 1 : 0);
    SDL_RendererInfo info;
    vsync_ = displayPace && !vsyncIdle_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const int rate = target > 0 ? target : (refresh > 0 ? refresh : 60);
    period_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    vsyncChecked_ = 0;
    longestPresent_ = Clock::duration::zero();
  }
  const Clock::time_point now = Clock::now();
  if (vsync_ && presented) {
    // Trusted once a present has been seen to wait for the display; a driver that claims vsync
    // and never waits gets the clock instead. A frame not shown waits on the clock, from the
    // last frame the display paced.
    if (longestPresent_ > period_ / 4) {
      nextFrame_ = now;
      return;
    }
    if (++vsyncChecked_ >= kFramesToTrustVsync) {
      vsyncIdle_ = true;
      appliedFrameRate_ = -1;  // set up again, on the clock, from the next frame
    }
  }
  // One sleep to the next frame's time; a frame that ran late starts the count again rather
  // than hurrying the next ones.
  nextFrame_ += period_;
  if (nextFrame_ < now - period_) nextFrame_ = now;
  std::this_thread::sleep_until(nextFrame_);
}

}  // namespace platform
