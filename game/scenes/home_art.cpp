#include "game/scenes/home_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <span>
#include <string>
#include <utility>

namespace Zendrix::scenes {
namespace {

using platform::Vec2;

// Glyphs are laid out on [-1, 1] squared, y up.
using Inside = bool (*)(Vec2);

bool InPolygon(Vec2 p, std::span<const Vec2> poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float t = std::clamp(Vec2::Dot(ap, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f);
  return Vec2::Distance(p, a + ab * t);
}

bool InEllipse(Vec2 p, Vec2 c, float rx, float ry, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const Vec2 d = p - c;
  const float x = d.x * std::cos(a) + d.y * std::sin(a);
  const float y = -d.x * std::sin(a) + d.y * std::cos(a);
  return (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1.0f;
}

// A band of a ring about c between radii r0 and r1, within `halfAngle` degrees of +x.
bool InArc(Vec2 p, Vec2 c, float r0, float r1, float halfAngle) {
  const Vec2 d = p - c;
  const float r = d.Length();
  if (r < r0 || r > r1) return false;
  const float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
  return std::fabs(angle) <= halfAngle;
}

bool Speaker(Vec2 p) {
  static constexpr std::array<Vec2, 6> kCone{{{-0.62f, -0.24f},
                                              {-0.34f, -0.24f},
                                              {0.02f, -0.56f},
                                              {0.02f, 0.56f},
                                              {-0.34f, 0.24f},
                                              {-0.62f, 0.24f}}};
  return InPolygon(p, kCone);
}

bool SoundOn(Vec2 p) {
  return Speaker(p) || InArc(p, {0.02f, 0.0f}, 0.24f, 0.36f, 48.0f) ||
         InArc(p, {0.02f, 0.0f}, 0.50f, 0.62f, 48.0f);
}

bool SoundOff(Vec2 p) {
  return Speaker(p) || SegmentDistance(p, {0.28f, -0.26f}, {0.74f, 0.26f}) < 0.075f ||
         SegmentDistance(p, {0.28f, 0.26f}, {0.74f, -0.26f}) < 0.075f;
}

bool Note(Vec2 p) {
  const bool head = InEllipse(p, {-0.16f, -0.44f}, 0.26f, 0.18f, 25.0f);
  const bool stem = p.x >= 0.01f && p.x <= 0.11f && p.y >= -0.42f && p.y <= 0.66f;
  const bool flag = SegmentDistance(p, {0.08f, 0.62f}, {0.46f, 0.22f}) < 0.07f;
  return head || stem || flag;
}

bool MusicOn(Vec2 p) {
  return Note(p);
}

bool MusicOff(Vec2 p) {
  // The stroke runs across with a clear gap either side of it, so it reads over the note.
  const float d = SegmentDistance(p, {-0.62f, 0.62f}, {0.62f, -0.62f});
  return d < 0.07f || (Note(p) && d > 0.15f);
}

bool Star(Vec2 p) {
  std::array<Vec2, 10> star;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 0.78f : 0.33f;
    const float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
    star[static_cast<size_t>(i)] = {r * std::cos(a), r * std::sin(a) - 0.04f};
  }
  return InPolygon(p, star);
}

bool LetterF(Vec2 p) {
  const bool stem = p.x >= -0.18f && p.x <= 0.04f && p.y >= -0.66f && p.y <= 0.36f;
  const bool bar = p.x >= -0.40f && p.x <= 0.30f && p.y >= 0.0f && p.y <= 0.20f;
  // The hook: a quarter ring from the stem's top over to the right.
  const Vec2 c{0.26f, 0.36f};
  const Vec2 d = p - c;
  const float r = d.Length();
  const bool hook = r >= 0.22f && r <= 0.44f && d.x <= 0.0f && d.y >= 0.0f;
  const bool cap = p.x >= 0.26f && p.x <= 0.40f && p.y >= 0.58f && p.y <= 0.80f;
  return stem || bar || hook || cap;
}

bool Bird(Vec2 p) {
  const bool body = InEllipse(p, {-0.06f, -0.08f}, 0.46f, 0.32f, 18.0f);
  const bool head = Vec2::Distance(p, {0.36f, 0.26f}) <= 0.2f;
  static constexpr std::array<Vec2, 3> kBeak{{{0.52f, 0.34f}, {0.78f, 0.30f}, {0.52f, 0.20f}}};
  static constexpr std::array<Vec2, 4> kTail{
      {{-0.40f, -0.08f}, {-0.80f, 0.26f}, {-0.70f, -0.02f}, {-0.44f, -0.30f}}};
  static constexpr std::array<Vec2, 4> kWing{
      {{-0.22f, 0.06f}, {-0.46f, 0.58f}, {0.06f, 0.30f}, {0.16f, 0.10f}}};
  const bool eye = Vec2::Distance(p, {0.40f, 0.30f}) <= 0.045f;
  return (body || head || InPolygon(p, kBeak) || InPolygon(p, kTail) || InPolygon(p, kWing)) &&
         !eye;
}

bool Play(Vec2 p) {
  static constexpr std::array<Vec2, 3> kTriangle{
      {{-0.42f, -0.62f}, {0.70f, 0.0f}, {-0.42f, 0.62f}}};
  return InPolygon(p, kTriangle);
}

Inside GlyphOf(Icon icon) {
  switch (icon) {
    case Icon::kSoundOn:
      return SoundOn;
    case Icon::kSoundOff:
      return SoundOff;
    case Icon::kMusicOn:
      return MusicOn;
    case Icon::kMusicOff:
      return MusicOff;
    case Icon::kStar:
      return Star;
    case Icon::kLetterF:
      return LetterF;
    case Icon::kBird:
      return Bird;
    case Icon::kPlay:
      return Play;
  }
  return Play;
}

}  // namespace

void DrawIcon(Icon icon, std::span<std::uint8_t> px, int side) {
  const Inside inside = GlyphOf(icon);
  const int w = side, h = side;
  constexpr int kSamples = 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float u = (x + (sx + 0.5f) / kSamples) / w * 2.0f - 1.0f;
          const float v = 1.0f - (y + (sy + 0.5f) / kSamples) / h * 2.0f;
          covered += inside({u, v}) ? 1 : 0;
        }
      }
      std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
    }
  }
}

namespace {

platform::TexturePtr DrawnIcon(Icon icon, int side) {
  return platform::Texture::Generated(
      side, side, [icon](std::span<std::uint8_t> px, int w, int) { DrawIcon(icon, px, w); },
      "icon-" + std::to_string(static_cast<int>(icon)) + "-" + std::to_string(side));
}

}  // namespace

platform::TexturePtr IconTexture(Icon icon, int side) {
  // One texture an icon and size, shared by every view and engine that shows it (they never
  // change): the star alone is on six places of the interface, at 9 ms of drawing each.
  static std::mutex madeLock;
  static std::map<std::pair<Icon, int>, platform::TexturePtr> made;
  std::lock_guard lock(madeLock);
  platform::TexturePtr& texture = made[{icon, side}];
  if (!texture) texture = DrawnIcon(icon, side);
  return texture;
}

platform::TexturePtr GradientTexture(platform::Rgba top, platform::Rgba bottom, int height) {
  return platform::Texture::Generated(
      2, height, [top, bottom](std::span<std::uint8_t> px, int w, int h) {
        for (int y = 0; y < h; ++y) {
          const float f = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
          const platform::Rgba c = platform::Rgba::Lerp(top, bottom, f);
          for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.0f));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.0f));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.0f));
            p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255.0f));
          }
        }
      });
}

platform::TexturePtr GlowTexture(int side) {
  return platform::Texture::Generated(side, side, [](std::span<std::uint8_t> px, int w, int h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float u = (x + 0.5f) / w * 2.0f - 1.0f, v = (y + 0.5f) / h * 2.0f - 1.0f;
        const float r = std::min(1.0f, std::sqrt(u * u + v * v));
        const float a = (1.0f - r) * (1.0f - r);
        std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
      }
    }
  });
}

}  // namespace Zendrix::scenes
