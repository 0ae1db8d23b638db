// Drawing the game itself: a level of 50 objects standing in the playing view, with the
// interface over it (banner, buttons, the moves), drawn as the window draws a frame onto a
// 405 x 720 target (the window's size at start). The level is the game's own, run headless to
// where it stands; only the drawing is timed.
//
// BM_DrawLevelSoftware draws with SDL's software renderer on a surface of its own (no display
// needed); BM_DrawLevelWindow with the default renderer of a hidden window (run it under
// xvfb-run). Each frame is timed to the end of the renderer's work (a one-pixel read-back).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "bench/draw_timing.h"
#include "game/app/game_app.h"
#include "game/app/headless_game.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/ui/ui.h"

namespace Zendrix {

namespace {

using namespace platform;

// 30 reflect objects and 20 obstacles on a 5 x 10 grid, two thirds of them turned.
std::string FiftyObjectLevel() {
  std::ostringstream reflect, obstacles;
  int reflects = 0, blocks = 0;
  for (int i = 0; i < 50; ++i) {
    const int column = i % 5, row = i / 5;
    const float x = -2.0f + static_cast<float>(column), y = -3.0f + 0.7f * static_cast<float>(row);
    const int angle = i % 3 != 0 ? (i * 37) % 180 : 0;
    std::ostringstream o;
    o << "\"Position\":{\"x\":" << x << ",\"y\":" << y << ",\"z\":0},\"Angles\":{\"x\":0,\"y\":0,"
      << "\"z\":" << angle << "},\"Scale\":{\"x\":0.4,\"y\":0.4,\"z\":1},\"ActionData\":{"
      << "\"ActionType\":0,\"RotatingType\":0,\"EndValue\":{\"x\":0,\"y\":0,\"z\":0},"
      << "\"ActionTime\":1,\"ActionDelay\":0,\"LerpType\":0}";
    if (i % 5 < 3) {
      reflect << (reflects++ ? "," : "") << "{\"ReflectObjectID\":\"Reflect_Object_" << i % 7
              << "\",\"HexColor\":\"FFB74D\"," << o.str() << "}";
    } else {
      obstacles << (blocks++ ? "," : "") << "{\"ObstacleID\":\"Obstacle_" << i % 4 << "\","
                << o.str() << "}";
    }
  }
  return "{\"LevelNumber\":1,\"NumberOfMoves\":3,\"PercentToCompleteLevel\":50,\"HintData\":{"
         "\"Position\":{\"x\":0,\"y\":-4.7,\"z\":0},\"Angles\":{\"x\":0,\"y\":0,\"z\":0}},"
         "\"ListReflectObjectData\":[" +
         reflect.str() + "],\"ListObstacleData\":[" + obstacles.str() + "]}";
}

// The game on the level, run headless until it stands (its objects shown, the ball ready).
struct StandingLevel {
  std::ostringstream log;
  std::unique_ptr<app::HeadlessGame> game;

  StandingLevel() {
    app::LaunchOptions o;
    o.headless = true;
    o.prefs = "memory";
    o.frames = 1 << 30;
    auto settings = app::SceneSettingsFor(o);
    settings.Value().testingLevel = 1;
    settings.Value().testingLevelText = FiftyObjectLevel();
    game = std::make_unique<app::HeadlessGame>(o, settings.Value(), scenes::kIngame,
                                               std::vector<app::ReplayEvent>{}, log);
    for (int i = 0; i < 240; ++i) game->Step();
  }
};

// Times frames of the standing level drawn onto `backend` with its renderer.
void DrawFrames(benchmark::State& state, RenderBackend& backend, SDL_Renderer* renderer) {
  StandingLevel level;
  Engine& engine = level.game->GetEngine();
  RenderSystem render(backend);
  render.SetClearColor(scenes::kBackgroundColor);
  UiSystem ui;  // draws the interface as the window's does; never attached, so takes no input
  render.AddOverlay(&ui);
  testing_support::TimeDrawnFrames(state, engine, render, renderer);
  render.RemoveOverlay(&ui);
}

void BM_DrawLevelSoftware(benchmark::State& state) {
  auto backend = SdlRenderBackend::CreateSoftware(405, 720);
  if (!backend) {
    state.SkipWithError(backend.Error().c_str());
    return;
  }
  DrawFrames(state, *backend.Value(), backend.Value()->Renderer());
}
BENCHMARK(BM_DrawLevelSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawLevelWindow(benchmark::State& state) {
  testing_support::HiddenWindow window;
  if (!window.renderer) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  SDL_Renderer* renderer = window.renderer;
  {
    SdlRenderBackend backend(renderer);
    DrawFrames(state, backend, renderer);
    state.SetLabel(backend.RendererName());
  }
}
BENCHMARK(BM_DrawLevelWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace Zendrix

BENCHMARK_MAIN();
