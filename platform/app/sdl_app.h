// The game's window: a resizable portrait window that shows the 720 x 1280 logical screen
// letterboxed, feeds the primary pointer into the engine, and runs the frames.
//
// The primary pointer is the left mouse button or the first finger down; the mouse events
// that SDL makes up from touches are ignored, so a touch counts once. Positions go to the
// engine in logical screen pixels, y up. Each frame the time step is the real time since the
// last frame, at most 1/30 s; frames are paced to the engine's target frame rate, or to the
// display (60 a second when it cannot tell) when that is 0. The window closes on its close
// button, on a back key (Escape) that the game does not take in that frame, and when the game
// asks to quit through the back key.
//
// A tool that draws its own interface (the level editor's ImGui) opens the window at its own
// pixels (logicalSize (0, 0)), sees the events first through onEvent and draws in onFrameDrawn.
//
//   Engine engine;
//   ...register scenes, build the root, load the first scene...
//   auto app = SdlApp::Open(engine, {.title = "My game"});
//   if (!app) { report(app.Error()); return 1; }
//   return app.Value()->Run();
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/files/result.h"
#include "platform/input/pointer_state.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/ui.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace platform {

struct SdlAppSettings {
  /// The window's title; empty: the running application's name (see app_identity.h).
  std::string title{};
  /// The window's size at start, window pixels.
  int width = 405;
  int height = 720;
  /// The screen's colour behind everything drawn; it fills the whole window, beyond the
  /// screen's edges too when the window's shape differs.
  Rgba background{0.0f, 0.0f, 0.0f, 1.0f};
  /// Bars of their own colour beside or above the screen instead (a tool's view).
  std::optional<Rgba> letterbox{};
  /// Called with each pointer event as it is queued into the engine, and the number of the
  /// frame it lands in (counted from 0, the first frame the app runs): what --record writes.
  std::function<void(const PointerEvent&, std::uint64_t frame)> onPointerEvent{};
  /// Called with the number of the frame a back key press (Escape) lands in.
  std::function<void(std::uint64_t frame)> onBackKey{};
  /// Called once when the game ends the run by itself (the back key on the home screen), after
  /// that frame's step.
  std::function<void()> onQuit{};
  /// The logical screen letterboxed into the window. (0, 0) draws at the window's own pixels
  /// instead (a tool whose interface fills the window); pointer positions are then window
  /// pixels, y up.
  Vec2 logicalSize{kScreenWidth, kScreenHeight};
  /// Sees every window event before the app does; returning true keeps it from the app and
  /// the engine (an interface that took the click, or a tool that asks before it closes).
  std::function<bool(const SDL_Event&)> onEvent{};
  /// Called each frame after the engine's step has drawn and before the frame is shown: a tool
  /// draws its own interface over the picture here.
  std::function<void()> onFrameDrawn{};
  /// Asked after each frame by a tool that draws its own interface: true when its picture
  /// would stay as it is until an event comes (nothing moving, no input for a few frames). The
  /// loop then sleeps until the next event, or at most kRestWakeMs, instead of running frames.
  std::function<bool()> atRest{};
  /// Run ends by itself after this many frames (to measure, or to look at a few frames);
  /// none runs until the window is closed.
  std::optional<std::uint64_t> frameLimit{};
  /// Called after each frame is shown, with its number (from 0): work that may wait until
  /// the window shows something goes here.
  std::function<void(std::uint64_t frame)> onFrameShown{};
  /// Where what every start looks up is kept for the next (the interface font's files);
  /// without a folder it is looked up again at every start.
  std::filesystem::path keepFolder{};
};

class SdlApp {
 public:
  /// The longest a window at rest sleeps without an event, milliseconds.
  static constexpr int kRestWakeMs = 500;

  /// Opens the window and its renderer (SDL's software renderer when no other will do), and
  /// makes the engine draw into it and take its pointer input.
  static Result<std::unique_ptr<SdlApp>> Open(Engine& engine, SdlAppSettings settings = {});
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  /// Runs frames until the window is closed (or the frame limit is reached); returns the exit
  /// status (0).
  int Run();
  /// One frame of `dt` seconds: the window's events, the engine's step, the frame shown.
  /// False once the window has been asked to close (the frame is then not run).
  bool RunFrame(float dt);
  /// Whether a frame whose picture is the one last shown is neither drawn nor shown again (off
  /// at first). A window with onFrameDrawn always draws: its tool's drawing is not compared.
  void SetSkipsUnchangedFrames(bool skips);
  /// Frames run but not drawn or shown again, their picture being the one on show.
  std::uint64_t SkippedFrames() const { return skipped_; }
  /// Makes Run end after the current frame.
  void RequestClose() { closing_ = true; }
  bool IsClosing() const { return closing_; }

  /// Frames run so far.
  std::uint64_t FrameCount() const { return frames_; }
  Engine& GetEngine() { return *engine_; }
  RenderSystem& Render() { return *render_; }
  UiSystem& Interface() { return ui_; }
  SdlRenderBackend& Backend() { return *backend_; }
  SDL_Window* Window() const { return window_; }
  /// How far in from the window's left, right, bottom and top edges the part clear of a
  /// phone's notch and rounded corners lies, logical screen pixels (none at first).
  void SetSafeInsets(float left, float right, float bottom, float top);

 private:
  SdlApp(Engine& engine, SdlAppSettings settings);
  void Handle(const SDL_Event& e);
  void Queue(PointerEvent::Kind kind, Vec2 logical);
  /// Waits for the next frame's time; `presented`: this frame was shown (vsync may have
  /// waited already).
  void Pace(bool presented);
  /// Hidden, minimised or not focused: no frames until that ends.
  bool IsAway() const { return hidden_ || unfocused_; }
  void WaitWhileAway();
  // Keeps the font choice and the first frames' text sizes for the next start, aside.
  void KeepForNextStart();
  Vec2 FromSdl(int x, int y) const;
  Vec2 FingerToLogical(float x, float y) const;
  // Sets the engine's VisibleScreen from the window's size and the safe insets.
  void UpdateVisibleScreen();

  ScreenRect safeInsets_{{0.0f, 0.0f}, {0.0f, 0.0f}};  // left-bottom and right-top
  enum class Holder { kNone, kMouse, kTouch };

  Engine* engine_;
  SdlAppSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
  std::unique_ptr<RenderSystem> render_;
  UiSystem ui_;
  bool videoStarted_ = false;
  bool closing_ = false;
  std::uint64_t frames_ = 0;
  std::uint64_t skipped_ = 0;
  bool presented_ = false;  // the last frame run was shown

  // The helpers that draw the textures and ready the fonts ahead of the first frame.
  struct DrawAhead;
  std::unique_ptr<DrawAhead> drawingAhead_;
  // Refreshes what is kept for the next start, aside; joined before the app goes.
  std::jthread keeper_;

  Holder holder_ = Holder::kNone;
  std::int64_t finger_ = 0;
  Vec2 lastPointer_{};
  std::vector<PointerEvent> pending_;  // this frame's, moves merged

  // Pacing.
  using Clock = std::chrono::steady_clock;
  static constexpr int kFramesToTrustVsync = 30;
  int appliedFrameRate_ = -1;
  bool vsync_ = false;
  bool vsyncIdle_ = false;  // the driver's vsync was seen not to wait
  int vsyncChecked_ = 0;
  Clock::duration longestPresent_{};
  Clock::duration period_{};
  Clock::time_point nextFrame_{};
  std::uint64_t lastFrameStart_ = 0;
  bool hidden_ = false;
  bool unfocused_ = false;
};

}  // namespace platform
