// What a hit's burst of particles costs a frame: the game's own Ingame scene on the first
// starter level, the ball held in flight (its speed set to 0, so every frame runs the flight's
// queries) and carried round a small circle between frames, as a flying ball changes the
// picture in every frame. BM_FlightFrame/0 times frames with no effect alive; /1 frames with a
// burst of particles alive (fourteen, as a reflect object's hit throws, and the squash; a new
// burst started, untimed, whenever the last has died down to half); /2 frames with a reflect
// object's whole hit alive: the burst, the squash and the floating "+10". A frame is what the window does in one: the game's step, then the drawing of the
// world and the interface with SDL's software renderer onto a 405 x 720 target (no display
// needed), to the end of the renderer's work. BM_FlightStep/0 and /1 time the step alone.
// Each reports the heap allocations per timed frame, which must be zero.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/draw_timing.h"
#include "game/flow/ingame_manager.h"
#include "game/player/hit_effects.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "platform/audio/audio.h"
#include "platform/core/transform.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

namespace {

using platform::Vec2;

std::filesystem::path StarterLevels() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests" / "fixtures" / "starter";
}

struct HeldShot : testing_support::GameFixture {
  HitEffects* effects = nullptr;

  // Sound that keeps no record of its calls, so that they cost no allocation here.
  HeldShot()
      : GameFixture(std::make_shared<platform::SilentAudioBackend>(
            platform::SilentAudioBackend::Listener{}, /*keepRecords=*/false)) {
    platform::SetResourceRoot(h.engine, StarterLevels());
    scenes::SceneSettings settings = testing_support::TestSceneSettings();
    settings.testingLevel = 1;
    settings.screenshots = false;
    scenes::RegisterGameScenes(h.engine, settings);
    BuildRoot(settings);
    h.engine.LoadScene(scenes::kIngame);
    h.StepSeconds(1.6f);
    PlayerController& player = *PlayerController::Instance(h.engine);
    // Launched down from an empty spot, then held where it is: a flight that never ends.
    h.Press({0.0f, -1.5f});
    h.Step();
    h.Drag({0.0f, -2.5f});
    h.Step();
    h.Release({0.0f, -2.5f});
    h.Step();
    player.movingSpeed = 0.0f;
    effects = h.engine.FindComponent<HitEffects>();
    // Warm up: every effect and routine once, so that nothing grows in the timed frames.
    for (int i = 0; i < 300; ++i) {
      if (i % 40 == 0) Burst();
      h.Step();
    }
    h.StepSeconds(2.0f);
  }
  void Burst(bool wholeHit = true) {
    constexpr platform::Rgba kBlue{0.3f, 0.76f, 0.97f, 1.0f};
    if (wholeHit) {
      effects->ReflectHit({0.0f, -1.6f}, {0.0f, 1.0f}, {0.0f, -1.0f}, kBlue, /*completes=*/false);
      return;
    }
    // An obstacle's hit throws half a reflect object's burst: two make one.
    effects->ObstacleHit({0.0f, -1.6f}, {0.0f, 1.0f}, kBlue);
    effects->ObstacleHit({0.0f, -1.6f}, {0.0f, 1.0f}, kBlue);
  }
};

enum class Drawing { kNone, kSoftware, kWindow };

void TimeFrames(benchmark::State& state, Drawing drawing) {
  const bool burst = state.range(0) != 0, wholeHit = state.range(0) == 2;
  HeldShot shot;
  std::unique_ptr<testing_support::HiddenWindow> window;
  std::unique_ptr<platform::SdlRenderBackend> backend;
  std::unique_ptr<platform::RenderSystem> render;
  platform::UiSystem ui;  // draws the interface as the window's does; never attached
  if (drawing == Drawing::kWindow) {
    window = std::make_unique<testing_support::HiddenWindow>();
    if (!window->renderer) {
      state.SkipWithError(window->error.c_str());
      return;
    }
    backend = std::make_unique<platform::SdlRenderBackend>(window->renderer);
    state.SetLabel(backend->RendererName());
  } else if (drawing == Drawing::kSoftware) {
    auto made = platform::SdlRenderBackend::CreateSoftware(405, 720);
    if (!made) {
      state.SkipWithError(made.Error().c_str());
      return;
    }
    backend = std::move(made.Value());
  }
  if (backend) {
    render = std::make_unique<platform::RenderSystem>(*backend);
    render->SetClearColor(scenes::kBackgroundColor);
    render->AddOverlay(&ui);
    for (int i = 0; i < 10; ++i) render->OnDraw(shot.h.engine);
  }
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  int64_t frames = 0, allocations = 0, withParticles = 0;
  platform::Transform& ball = PlayerController::Instance(shot.h.engine)->GetTransform();
  float turn = 0.0f;
  for (auto _ : state) {
    if (burst && shot.effects->LiveParticles() < shot.effects->settings.reflectBurst / 2)
      shot.Burst(wholeHit);
    turn += 0.1f;
    ball.SetPosition({0.8f * std::cos(turn), -2.0f + 0.8f * std::sin(turn), 0.0f});
    const int64_t before = testing_support::HeapAllocations();
    const auto start = std::chrono::steady_clock::now();
    shot.h.Step();
    if (render) {
      render->OnDraw(shot.h.engine);
      SDL_RenderReadPixels(window ? window->renderer : backend->Renderer(), &one,
                           SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    const auto end = std::chrono::steady_clock::now();
    allocations += testing_support::HeapAllocations() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    withParticles += shot.effects->LiveParticles() > 0 ? 1 : 0;
    ++frames;
  }
  state.SetItemsProcessed(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["share_with_particles"] =
      static_cast<double>(withParticles) / static_cast<double>(frames);
  if (render) render->RemoveOverlay(&ui);
}

void BM_FlightFrame(benchmark::State& state) {
  TimeFrames(state, Drawing::kSoftware);
}
BENCHMARK(BM_FlightFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frames with the default renderer of a hidden window (run it under xvfb-run).
void BM_FlightFrameWindow(benchmark::State& state) {
  TimeFrames(state, Drawing::kWindow);
}
BENCHMARK(BM_FlightFrameWindow)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FlightStep(benchmark::State& state) {
  TimeFrames(state, Drawing::kNone);
}
BENCHMARK(BM_FlightStep)->Arg(0)->Arg(1)->Arg(2)->UseManualTime();

}  // namespace

}  // namespace Zendrix

BENCHMARK_MAIN();
