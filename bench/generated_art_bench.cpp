// Drawing the textures made by code, as the game does while its window starts (and, in the
// browser, on the start's own thread): the home screen's icons at 192 pixels, the interface's
// glyphs and the engine's shapes with all their smaller copies.
//
//   build-release/bin/generated_art_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/scenes/home_art.h"
#include "game/views/glyphs.h"
#include "platform/render/shapes.h"

namespace {

using Zendrix::scenes::Icon;

constexpr int kIconCount = static_cast<int>(Icon::kPlay) + 1;
constexpr int kIconSide = 192;

void BM_Icon(benchmark::State& state) {
  const auto icon = static_cast<Icon>(state.range(0));
  std::vector<std::uint8_t> px(kIconSide * kIconSide * 4);
  for (auto _ : state) {
    Zendrix::scenes::DrawIcon(icon, px, kIconSide);
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_Icon)->DenseRange(0, kIconCount - 1)->Unit(benchmark::kMillisecond);

void BM_AllIcons(benchmark::State& state) {
  std::vector<std::uint8_t> px(kIconSide * kIconSide * 4);
  for (auto _ : state) {
    for (int i = 0; i < kIconCount; ++i) {
      Zendrix::scenes::DrawIcon(static_cast<Icon>(i), px, kIconSide);
      benchmark::DoNotOptimize(px.data());
    }
  }
}
BENCHMARK(BM_AllIcons)->Unit(benchmark::kMillisecond);

// A glyph (or every glyph, with -1) at every size its texture holds.
void BM_Glyphs(benchmark::State& state) {
  const int only = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> px;
  for (auto _ : state) {
    for (int i = 0; i < Zendrix::kGlyphCount; ++i) {
      if (only >= 0 && i != only) continue;
      const auto glyph = static_cast<Zendrix::Glyph>(i);
      for (const platform::Texture* t = Zendrix::GlyphTexture(glyph).get(); t; t = t->Smaller()) {
        px.assign(static_cast<size_t>(t->Width()) * t->Height() * 4, 0);
        Zendrix::DrawGlyph(glyph, px, t->Width());
        benchmark::DoNotOptimize(px.data());
      }
    }
  }
}
BENCHMARK(BM_Glyphs)->DenseRange(-1, Zendrix::kGlyphCount - 1)->Unit(benchmark::kMillisecond);

// Every shape at every size its texture holds.
void BM_AllShapes(benchmark::State& state) {
  std::vector<std::uint8_t> px;
  for (auto _ : state) {
    for (int i = 0; i < platform::kShapeCount; ++i) {
      const auto shape = static_cast<platform::Shape>(i);
      for (const platform::Texture* t = platform::ShapeTexture(shape).get(); t; t = t->Smaller()) {
        px.assign(static_cast<size_t>(t->Width()) * t->Height() * 4, 0);
        platform::DrawShape(shape, px, t->Width(), t->Height());
        benchmark::DoNotOptimize(px.data());
      }
    }
  }
}
BENCHMARK(BM_AllShapes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
