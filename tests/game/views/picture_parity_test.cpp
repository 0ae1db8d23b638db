// A headless picture is what the window shows: every shipped level, once its objects stand,
// drawn both ways from the same moment (the window's software renderer in a hidden window,
// and the off-screen path of --screenshot-at and the screenshots) and compared pixel by pixel.
// Antialiased edges may differ by a little; a shape drawn wrong differs over a whole area.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "game/flow/level_construction.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "platform/image/frame_capture.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {
namespace {

// A pixel differs when a channel is off by more than this (of 255): more than antialiasing.
constexpr int kPixelTolerance = 40;
// And at most this share of the screen's pixels may differ so (an object's outline is far less
// than a shape drawn wrong).
constexpr double kDifferingShare = 0.002;

struct Comparison {
  double differingShare = 0;
  int worst = 0;
  int firstX = -1, firstY = -1;
};

Comparison Compare(const platform::Image& a, const platform::Image& b) {
  Comparison c;
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.At(x, y);
      const std::uint8_t* q = b.At(x, y);
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int{p[k]} - int{q[k]}));
      c.worst = std::max(c.worst, d);
      if (d > kPixelTolerance) {
        if (differing++ == 0) {
          c.firstX = x;
          c.firstY = y;
        }
      }
    }
  }
  c.differingShare = static_cast<double>(differing) / (a.width * a.height);
  return c;
}

TEST(PictureParity, EveryLevelDrawsTheSameHeadlessAsInTheWindow) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("parity", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(window) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_TRUE(renderer) << SDL_GetError();

  const std::filesystem::path root = platform::ResourceRoot();
  const int last = LastLevelNumber(root).value_or(0);
  ASSERT_GT(last, 0) << "no shipped levels under " << root;
  for (int level = 1; level <= last; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    testing_support::GameFixture f;
    platform::SetResourceRoot(f.h.engine, root);
    scenes::SceneSettings settings = testing_support::TestSceneSettings();
    settings.testingLevel = level;
    scenes::RegisterGameScenes(f.h.engine, settings);
    f.BuildRoot(settings);
    f.h.engine.LoadScene(scenes::kIngame);
    f.h.StepSeconds(1.6f);  // built, grown into view, the level number gone

    // The window's way: its renderer draws the frame in the engine's step.
    platform::SdlRenderBackend backend(renderer);
    platform::RenderSystem render(backend);
    render.SetClearColor(scenes::kBackgroundColor);
    render.Attach(f.h.engine);
    platform::UiSystem ui;
    ui.Attach(f.h.engine, &render);
    f.h.Step();
    auto shown = platform::ReadBackFrame(f.h.engine, 3);
    // The headless way, of the very same moment.
    auto pictured = platform::RenderDetached(f.h.engine, 720, 1280, scenes::kBackgroundColor, 3);
    ui.Detach();
    render.Detach();
    ASSERT_TRUE(shown) << shown.Error();
    ASSERT_TRUE(pictured) << pictured.Error();
    ASSERT_EQ(shown.Value().width, pictured.Value().width);
    ASSERT_EQ(shown.Value().height, pictured.Value().height);
    // Not two empty pictures: the window's shows the level on its background.
    platform::Image plain = shown.Value();
    const platform::Rgba bg = scenes::kBackgroundColor;
    for (size_t i = 0; i < plain.pixels.size(); i += 3) {
      plain.pixels[i] = static_cast<std::uint8_t>(std::lround(bg.r * 255));
      plain.pixels[i + 1] = static_cast<std::uint8_t>(std::lround(bg.g * 255));
      plain.pixels[i + 2] = static_cast<std::uint8_t>(std::lround(bg.b * 255));
    }
    ASSERT_GT(Compare(shown.Value(), plain).differingShare, 0.05) << "the window drew nothing";
    const Comparison c = Compare(shown.Value(), pictured.Value());
    EXPECT_LE(c.differingShare, kDifferingShare)
        << "level " << level << ": " << c.differingShare * 100.0 << " % of the pixels differ by "
        << "more than " << kPixelTolerance << " (at most " << c.worst << "; the first at ("
        << c.firstX << ", " << c.firstY << ") from the top left) between the window and the "
        << "headless picture";
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace Zendrix
