// Drawing a level of 50 objects: 30 bars and 20 rounded squares from the built-in shapes on a
// 5 x 10 grid, two thirds of them turned, drawn through the render system as the game draws
// its world, onto a 405 x 720 target (the window's size at start).
//
// With the argument 0 the bars and the squares lie in two sorting orders; with 1 they share
// one, their textures taking turns in the drawing order, as a level's pieces do.
//
// BM_DrawSoftware draws with SDL's software renderer on a surface of its own (no display
// needed); BM_DrawWindow with the default renderer of a hidden window (a display is needed:
// run it under xvfb-run). Each frame is timed to the end of the renderer's work (a one-pixel
// read-back waits for a graphics driver that draws later).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/draw_timing.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"

namespace {

using namespace platform;

void BuildFiftyObjects(Engine& engine, bool oneOrder) {
  for (int i = 0; i < 50; ++i) {
    const int column = i % 5, row = i / 5;
    SceneObject& o = engine.CreateObject("Object");
    Transform& t = o.GetTransform();
    t.SetPosition({-2.0f + static_cast<float>(column), -3.0f + 0.7f * static_cast<float>(row), 0});
    if (i % 3 != 0) t.SetLocalEulerAngles({0, 0, static_cast<float>((i * 37) % 180)});
    const bool bar = i % 5 < 3;
    o.AddComponent<Sprite>(
        Sprite::Settings{.texture = ShapeTexture(bar ? Shape::kBar : Shape::kRoundedSquare),
                         .size = bar ? Vec2{0.5f, 0.15f} : Vec2{0.3f, 0.3f},
                         .color = bar ? Rgba{0.95f, 0.45f, 0.3f, 1} : Rgba{0.3f, 0.6f, 0.95f, 1},
                         .sortingOrder = bar && !oneOrder ? 1 : 0});
  }
}

using testing_support::TimeDrawnFrames;

void BM_DrawSoftware(benchmark::State& state) {
  Engine engine;
  BuildFiftyObjects(engine, state.range(0) != 0);
  engine.Step(1.0f / 60.0f);
  auto backend = SdlRenderBackend::CreateSoftware(405, 720);
  if (!backend) {
    state.SkipWithError(backend.Error().c_str());
    return;
  }
  RenderSystem render(*backend.Value());
  render.SetClearColor({0.06f, 0.07f, 0.11f, 1});
  TimeDrawnFrames(state, engine, render, backend.Value()->Renderer());
}
BENCHMARK(BM_DrawSoftware)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawWindow(benchmark::State& state) {
  testing_support::HiddenWindow window;
  if (!window.renderer) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  SDL_Renderer* renderer = window.renderer;
  {
    Engine engine;
    BuildFiftyObjects(engine, state.range(0) != 0);
    engine.Step(1.0f / 60.0f);
    SdlRenderBackend backend(renderer);
    RenderSystem render(backend);
    render.SetClearColor({0.06f, 0.07f, 0.11f, 1});
    TimeDrawnFrames(state, engine, render, renderer);
    state.SetLabel(backend.RendererName());
  }
}
BENCHMARK(BM_DrawWindow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
