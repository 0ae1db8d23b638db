#include "game/views/glyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "platform/math/math.h"

namespace Zendrix {

namespace {

using platform::Vec2;

// Signed distances in glyph units: the glyph spans -1..1 on both axes, y up.
float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
float Circle(Vec2 p, Vec2 c, float r) {
  return Length(p - c) - r;
}
float Box(Vec2 p, Vec2 c, Vec2 half, float round = 0.0f) {
  const Vec2 d{std::abs(p.x - c.x) - half.x + round, std::abs(p.y - c.y) - half.y + round};
  const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Length(pa - ba * h) - halfWidth;
}
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Exact distance to a triangle: the nearest edge, negative inside.
  auto edge = [&](Vec2 u, Vec2 v) {
    const Vec2 e = v - u, w = p - u;
    const float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
    return Length(w - e * h);
  };
  const float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
  auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
  const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
  const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  return inside ? -d : d;
}
// A ring of radius r and half-thickness w, left open between the angles `gapFrom` and `gapTo`
// (degrees, anticlockwise from +x).
float OpenRing(Vec2 p, float r, float w, float gapFrom, float gapTo) {
  const float ring = std::abs(Length(p) - r) - w;
  // A gap within the first quarter (a degree inside it, for rounding) leaves the other three
  // quarters whole: no angle to work out there.
  const bool gapInFirstQuarter = gapFrom >= 1.0f && gapTo <= 89.0f;
  if (gapInFirstQuarter && (p.x < 0.0f || p.y < 0.0f)) return ring;
  float a = std::atan2(p.y, p.x) * 180.0f / std::numbers::pi_v<float>;
  if (a < 0) a += 360.0f;
  if (a < gapFrom || a > gapTo) return ring;
  // In the gap: the distance to the nearer round end.
  auto end = [&](float deg) {
    const float rad = deg * std::numbers::pi_v<float> / 180.0f;
    return Circle(p, {r * std::cos(rad), r * std::sin(rad)}, w);
  };
  return std::min(end(gapFrom), end(gapTo));
}

// An upright box, in glyph units.
struct Bounds {
  float minX, minY, maxX, maxY;
};

// True where p lies more than `clear` outside the box. A part's signed distance is never less
// than the distance to the part (the door's cut only adds to the body's), so never less than
// the distance to a box round it: a part that far gives no coverage, and where the glyph is the
// nearest of its parts the others decide the pixel without it.
bool Beyond(Vec2 p, Bounds b, float clear) {
  return p.x < b.minX - clear || p.x > b.maxX + clear || p.y < b.minY - clear ||
         p.y > b.maxY + clear;
}

// The signed distance to the glyph, leaving out the parts more than `clear` away: exact
// wherever it can give coverage, over `clear` everywhere else.
float Distance(Glyph g, Vec2 p, float clear) {
  switch (g) {
    case Glyph::kBulb: {
      const float glass =
          std::min(Circle(p, {0, 0.28f}, 0.52f), Box(p, {0, -0.16f}, {0.24f, 0.2f}));
      const float base = std::min(Box(p, {0, -0.5f}, {0.25f, 0.065f}, 0.05f),
                                  Box(p, {0, -0.68f}, {0.2f, 0.065f}, 0.05f));
      return std::min({glass, base, Box(p, {0, -0.82f}, {0.1f, 0.05f}, 0.04f)});
    }
    case Glyph::kVideo: {
      const float body = Box(p, {-0.2f, 0}, {0.55f, 0.42f}, 0.12f);
      if (Beyond(p, {0.3f, -0.4f, 0.85f, 0.4f}, clear)) return body;
      return std::min(body, Triangle(p, {0.3f, 0}, {0.85f, 0.4f}, {0.85f, -0.4f}));
    }
    case Glyph::kPause:
      return std::min(Box(p, {-0.3f, 0}, {0.15f, 0.6f}, 0.06f),
                      Box(p, {0.3f, 0}, {0.15f, 0.6f}, 0.06f));
    case Glyph::kPlay:
      return Triangle(p, {-0.45f, 0.65f}, {-0.45f, -0.65f}, {0.7f, 0});
    case Glyph::kReplay: {
      // An arrow running anticlockwise round a ring, its head at the top right.
      const float ring = OpenRing(p, 0.58f, 0.11f, 20.0f, 75.0f);
      if (Beyond(p, {-0.18f, 0.22f, 0.22f, 0.9f}, clear)) return ring;
      const float head = Triangle(p, {0.22f, 0.9f}, {0.22f, 0.22f}, {-0.18f, 0.56f});
      return std::min(ring, head);
    }
    case Glyph::kHome: {
      // The roof above, the body (less its door) below: each only near its own rows.
      const Bounds roofBox{-0.85f, 0.02f, 0.85f, 0.8f}, bodyBox{-0.56f, -0.8f, 0.56f, 0.04f};
      const auto roof = [&] { return Triangle(p, {-0.85f, 0.02f}, {0.85f, 0.02f}, {0, 0.8f}); };
      const auto walls = [&] {
        const float body = Box(p, {0, -0.38f}, {0.56f, 0.42f}, 0.04f);
        const float door = Box(p, {0, -0.52f}, {0.15f, 0.29f}, 0.04f);
        return std::max(body, -door);
      };
      if (Beyond(p, roofBox, clear)) return walls();
      if (Beyond(p, bodyBox, clear)) return roof();
      return std::min(roof(), walls());
    }
    case Glyph::kShare: {
      const Vec2 a{0.5f, 0.55f}, b{-0.5f, 0.0f}, c{0.5f, -0.55f};
      const float dots = std::min({Circle(p, a, 0.22f), Circle(p, b, 0.22f), Circle(p, c, 0.22f)});
      return std::min({dots, Segment(p, a, b, 0.075f), Segment(p, b, c, 0.075f)});
    }
    case Glyph::kClose:
      return std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.12f),
                      Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.12f));
  }
  return 1.0f;
}

// A box that holds all of the glyph, read off its parts above.
Bounds BoundsOf(Glyph g) {
  switch (g) {
    case Glyph::kBulb:
      return {-0.52f, -0.87f, 0.52f, 0.80f};  // the glass's circle, down to the last base
    case Glyph::kVideo:
      return {-0.75f, -0.42f, 0.85f, 0.42f};  // the body, and the lens out to the right
    case Glyph::kPause:
      return {-0.45f, -0.6f, 0.45f, 0.6f};
    case Glyph::kPlay:
      return {-0.45f, -0.65f, 0.7f, 0.65f};
    case Glyph::kReplay:
      return {-0.69f, -0.69f, 0.69f, 0.9f};  // the ring's outer edge, the head above it
    case Glyph::kHome:
      return {-0.85f, -0.8f, 0.85f, 0.8f};  // the roof's width, the roof's top, the body's foot
    case Glyph::kShare:
      return {-0.72f, -0.77f, 0.72f, 0.77f};  // the three dots
    case Glyph::kClose:
      return {-0.67f, -0.67f, 0.67f, 0.67f};
  }
  return {-1.0f, -1.0f, 1.0f, 1.0f};
}

// How far outside the parts a pixel's centre lies before it is left clear, in pixels: at two
// pixels out its coverage is 0.5 - 2 or less, exactly 0 after clamping, whatever the rounding
// of hundredths.
constexpr float kClearPixels = 2.0f;

// Pixels are drawn in square blocks. No distance above changes by more than the step taken
// (each part's is a true distance, and so is the nearer or the farther of two), so where the
// distance at a block's middle is beyond the edge by the block's half-diagonal and a pixel,
// every pixel of the block lies more than half a pixel out of the glyph (coverage exactly 0)
// or in it (exactly 1), with half a pixel to spare for rounding.
constexpr int kBlock = 4;
constexpr float kWholeBlockPixels = kBlock * 0.71f + 1.0f;

// The coverage of the pixel centred on p.
std::uint8_t AlphaAt(Glyph g, Vec2 p, float perUnit, float clear) {
  const float coverage = std::clamp(0.5f - Distance(g, p, clear) * perUnit, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
}

// The alpha of every pixel of the block about `middle` where the block lies wholly out of the
// glyph or in it by `reach` (glyph units), else nothing.
std::optional<std::uint8_t> WholeBlockAlpha(Glyph g, Vec2 middle, Bounds b, float reach) {
  if (Beyond(middle, b, reach)) return 0;
  // With every part: leaving far ones out keeps the coverage, not the bound on each step.
  const float d = Distance(g, middle, std::numeric_limits<float>::infinity());
  if (d > reach) return 0;
  if (d < -reach) return 255;
  return std::nullopt;
}

}  // namespace

void DrawGlyph(Glyph g, std::span<std::uint8_t> pixels, int side) {
  const float perUnit = static_cast<float>(side) / 2.0f;  // pixels per glyph unit
  const float clear = kClearPixels / perUnit;
  const float wholeBlock = kWholeBlockPixels / perUnit;
  const Bounds b = BoundsOf(g);
  for (int top = 0; top < side; top += kBlock) {
    for (int left = 0; left < side; left += kBlock) {
      const int bottom = std::min(top + kBlock, side), right = std::min(left + kBlock, side);
      const Vec2 middle{(left + right) * 0.5f / perUnit - 1.0f,
                        1.0f - (top + bottom) * 0.5f / perUnit};
      const std::optional<std::uint8_t> blockAlpha = WholeBlockAlpha(g, middle, b, wholeBlock);
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          const Vec2 p{(x + 0.5f) / perUnit - 1.0f, 1.0f - (y + 0.5f) / perUnit};
          std::uint8_t* px = &pixels[(static_cast<size_t>(y) * side + x) * 4];
          px[0] = px[1] = px[2] = 255;
          if (blockAlpha) {
            px[3] = *blockAlpha;
          } else {
            px[3] = Beyond(p, b, clear) ? 0 : AlphaAt(g, p, perUnit, clear);
          }
        }
      }
    }
  }
}

namespace {

platform::TexturePtr Make(Glyph g) {
  auto generate = [g](std::span<std::uint8_t> px, int width, int) { DrawGlyph(g, px, width); };
  int side = 256;
  platform::TexturePtr top = platform::Texture::Generated(side, side, generate);
  platform::Texture* level = top.get();
  while (side > 32) {
    side /= 2;
    platform::TexturePtr smaller = platform::Texture::Generated(side, side, generate);
    platform::Texture* next = smaller.get();
    level->SetSmaller(std::move(smaller));
    level = next;
  }
  return top;
}

}  // namespace

const platform::TexturePtr& GlyphTexture(Glyph glyph) {
  // Made together on first use (thread-safe) and never changed after: every engine shares
  // them. Their pixels are drawn on the first read, once.
  static const std::array<platform::TexturePtr, kGlyphCount> glyphs = [] {
    std::array<platform::TexturePtr, kGlyphCount> made;
    for (size_t i = 0; i < made.size(); ++i) made[i] = Make(static_cast<Glyph>(i));
    return made;
  }();
  return glyphs[static_cast<size_t>(glyph)];
}

}  // namespace Zendrix
