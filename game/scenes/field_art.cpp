#include "game/scenes/field_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/art/palette.h"
#include "game/level/utilities.h"
#include "game/objects/reflect_object_controller.h"
#include "game/objects/timed_actions.h"
#include "game/services/player_options.h"
#include "platform/render/painter.h"
#include "platform/render/shapes.h"

namespace Zendrix::scenes {
namespace {

using platform::Rgba;
using platform::Vec2;

// A hit's flash is over by this share of the fade.
constexpr float kFlashShare = 0.4f;
// Dashes of a move's track, world units.
constexpr float kDashLength = 0.14f;
constexpr float kDashGap = 0.11f;
constexpr float kDashWidth = 0.035f;

Rgba Hex(std::string_view hex) {
  platform::Result<Rgba> c = Utilities::HexToColor(hex);
  return c ? c.Value() : Rgba{};
}

// The copy of `texture` that suits a quad whose bottom edge runs from a to b (target pixels).
const platform::Texture* Level(const platform::Texture* texture, const platform::Painter& painter,
                               Vec2 a, Vec2 b) {
  if (!texture) return nullptr;
  return &texture->LevelFor(Vec2::Distance(a, b) * painter.OutputScale());
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

LookLayer::LookLayer(Settings settings) : Drawable(settings.sortingOrder), s_(std::move(settings)) {}

void LookLayer::Draw(platform::Painter& painter) {
  const platform::Sprite* base = s_.base;
  if (!base || !base->IsVisible()) return;
  const Rgba c = base->Color();
  if (c.a <= 0.0f) return;
  float strength = s_.color.a;
  if (s_.when == When::kShown) {
    strength *= c.a;
  } else {
    if (!s_.reflect || !s_.reflect->IsFaded) return;
    // With reduced motion a hit glows but does not flash.
    if (s_.when == When::kHitFlash && ReducesMotion(s_.reflect->GetEngine())) return;
    // How far the fade has gone, from the alpha the object had (its placement's) to none.
    const float start = s_.reflect->originalColor.a > 0.0f ? s_.reflect->originalColor.a : 1.0f;
    const float gone = platform::Clamp01(1.0f - c.a / start);
    // The glow outlasts the object's own alpha a little, so the object goes as light of its
    // colour rather than darkening into the field; the flash is gone early.
    strength *= s_.when == When::kHitGlow ? std::sqrt(1.0f - gone)
                                          : platform::Clamp01(1.0f - gone / kFlashShare);
  }
  if (strength <= 1.0f / 255.0f) return;
  Rgba tint = s_.tinted ? Rgba{c.r * s_.color.r, c.g * s_.color.g, c.b * s_.color.b} : s_.color;
  // A glow of the object's colour is that colour lit: a quarter of the way to white.
  if (s_.when == When::kHitGlow) tint = Rgba::Lerp(tint, {1.0f, 1.0f, 1.0f, 1.0f}, 0.25f);

  Vec2 world[4];
  base->WorldCorners(world);
  const Vec2 centre = (world[0] + world[2]) * 0.5f;
  const float halfSmaller = 0.5f * std::min(Vec2::Distance(world[0], world[1]),
                                            Vec2::Distance(world[0], world[3]));
  const Vec2 shift = s_.offset + kTowardLight * (s_.towardLight * halfSmaller);
  Vec2 target[4];
  for (int i = 0; i < 4; ++i) {
    target[i] = painter.WorldToTarget(centre + (world[i] - centre) * s_.scale + shift);
  }
  painter.Quad(Level(s_.texture.get(), painter, target[0], target[1]), target,
               tint.WithAlpha(strength));
}

MoveTrack::MoveTrack(Settings settings)
    : Drawable(field_order::kTrack), s_(std::move(settings)) {}

void MoveTrack::Draw(platform::Painter& painter) {
  if (!s_.actions || s_.actions->ActionType() != ActionType::MOVE) return;
  if (s_.base && !s_.base->IsVisible()) return;
  const std::optional<Vec2> from = s_.actions->MoveStart();
  if (!from) return;
  const Vec2 to = s_.actions->EndValue().XY();
  const float length = Vec2::Distance(*from, to);
  if (length < kDashLength) return;
  const Vec2 along = (to - *from) * (1.0f / length);
  const Vec2 across{-along.y * kDashWidth * 0.5f, along.x * kDashWidth * 0.5f};
  // Dashes spread evenly, one at each end.
  const int dashes = std::max(2, static_cast<int>((length + kDashGap) / (kDashLength + kDashGap)));
  const float step = (length - kDashLength) / static_cast<float>(dashes - 1);
  const platform::Texture* bar = platform::ShapeTexture(platform::Shape::kBar).get();
  for (int i = 0; i < dashes; ++i) {
    const Vec2 a = *from + along * (step * static_cast<float>(i));
    const Vec2 b = a + along * kDashLength;
    const Vec2 target[4] = {painter.WorldToTarget(a - across), painter.WorldToTarget(b - across),
                            painter.WorldToTarget(b + across), painter.WorldToTarget(a + across)};
    painter.Quad(Level(bar, painter, target[0], target[1]), target, s_.color);
  }
}

namespace {

// The picture's colour at (u, v), each 0..1 across and down; `aspect` is its height over its
// width, so that round glows stay round.
Rgba FieldColor(float u, float v, float aspect, Rgba top, Rgba bottom) {
  // The light's pool (lavender, as the home screen's glows) and a faint teal one low down.
  constexpr Rgba kLight{0.42f, 0.40f, 0.85f}, kLow{0.10f, 0.50f, 0.55f};
  const Rgba base = Rgba::Lerp(top, bottom, SmoothStep(0.0f, 1.0f, v));
  const float lx = u - 0.12f, ly = (v - 0.10f) * aspect;
  const float pool = 0.16f * std::exp(-(lx * lx + ly * ly) / (0.75f * 0.75f));
  const float bx = u - 0.90f, by = (v - 0.92f) * aspect;
  const float glow = 0.08f * std::exp(-(bx * bx + by * by) / (0.6f * 0.6f));
  // Corners a little darker: 1 in the middle, 0.72 in a corner.
  const float cx = (u - 0.5f) * 2.0f, cy = (v - 0.5f) * 2.0f;
  const float shade = 1.0f - 0.28f * SmoothStep(0.35f, 1.4f, std::sqrt(cx * cx + cy * cy));
  return {(base.r + kLight.r * pool + kLow.r * glow) * shade,
          (base.g + kLight.g * pool + kLow.g * glow) * shade,
          (base.b + kLight.b * pool + kLow.b * glow) * shade, 1.0f};
}

}  // namespace

void DrawFieldBackground(std::span<std::uint8_t> rgba, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const Rgba top = Hex(art::kFieldTopHex), bottom = Hex(art::kFieldBottomHex);
  const float aspect = static_cast<float>(height) / static_cast<float>(width);
  // The colour changes slowly: it is worked out on a grid of one point every 8 pixels and
  // filled in between, with an ordered dither of half a step so that the gradient shows no
  // bands.
  constexpr int kCell = 8;
  const int cols = width / kCell + 2, rows = height / kCell + 2;
  std::vector<Rgba> grid(static_cast<size_t>(cols) * rows);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      grid[static_cast<size_t>(j) * cols + i] =
          FieldColor((i * kCell + 0.5f) / width, (j * kCell + 0.5f) / height, aspect, top, bottom);
    }
  }
  constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < height; ++y) {
    const int j = y / kCell;
    const float fy = static_cast<float>(y % kCell) / kCell;
    for (int x = 0; x < width; ++x) {
      const int i = x / kCell;
      const float fx = static_cast<float>(x % kCell) / kCell;
      const Rgba* row0 = &grid[static_cast<size_t>(j) * cols];
      const Rgba* row1 = row0 + cols;
      const Rgba c = Rgba::Lerp(Rgba::Lerp(row0[i], row0[i + 1], fx),
                                Rgba::Lerp(row1[i], row1[i + 1], fx), fy);
      const float dither = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
      std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::clamp(c.r * 255.0f + dither, 0.0f, 255.0f) + 0.5f);
      p[1] = static_cast<std::uint8_t>(std::clamp(c.g * 255.0f + dither, 0.0f, 255.0f) + 0.5f);
      p[2] = static_cast<std::uint8_t>(std::clamp(c.b * 255.0f + dither, 0.0f, 255.0f) + 0.5f);
      p[3] = 255;
    }
  }
}

FieldBackground::FieldBackground(Vec2 size) : Drawable(field_order::kBackground), size_(size) {}

void FieldBackground::Draw(platform::Painter& painter) {
  const Vec2 centre = GetTransform().Position().XY();
  const Vec2 half = size_ * 0.5f;
  const Vec2 target[4] = {painter.WorldToTarget(centre + Vec2{-half.x, -half.y}),
                          painter.WorldToTarget(centre + Vec2{half.x, -half.y}),
                          painter.WorldToTarget(centre + Vec2{half.x, half.y}),
                          painter.WorldToTarget(centre + Vec2{-half.x, half.y})};
  // As many pixels as it covers on the output, within a texture's reach.
  constexpr float kLargest = 4096.0f;
  const auto pixels = [&](float along) {
    return static_cast<int>(std::clamp(std::round(along * painter.OutputScale()), 1.0f, kLargest));
  };
  const int w = pixels(Vec2::Distance(target[0], target[1]));
  const int h = pixels(Vec2::Distance(target[0], target[3]));
  if (!picture_ || picture_->Width() != w || picture_->Height() != h) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    DrawFieldBackground(rgba, w, h);
    picture_ = platform::Texture::FromPixels(w, h, std::move(rgba));
  }
  painter.Quad(picture_.get(), target, {1.0f, 1.0f, 1.0f, 1.0f});
}

void FieldBackground::DrawBeyondScreen(platform::Painter& painter,
                                       const platform::ScreenRect& area) {
  if (!picture_) return;
  const Vec2 centre = GetTransform().Position().XY();
  const Vec2 half = size_ * 0.5f;
  platform::DrawEdgesOutwards(painter, picture_.get(), painter.WorldToTarget(centre - half),
                              painter.WorldToTarget(centre + half), area, {1.0f, 1.0f, 1.0f, 1.0f});
}

FieldBackground& AddFieldBackground(platform::Engine& engine, Vec2 size) {
  return engine.CreateObject("Background").AddComponent<FieldBackground>(size);
}

}  // namespace Zendrix::scenes
