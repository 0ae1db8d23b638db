#include "game/scenes/home_art.h"


#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "platform/render/camera.h"

namespace Zendrix::scenes {
namespace {

using platform::Vec2;

// Glyphs are laid out on [-1, 1] squared, y up, and asked a row of samples at a time: a
// glyph's function of v readies what depends on the row alone (a polygon's crossings) and
// gives the test of the points (u, v) along it.

// An upright box on the glyph's square.
struct Box {
  float minX, minY, maxX, maxY;

  constexpr bool Holds(Vec2 p) const {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
  }
  /// The smallest box that holds both.
  friend constexpr Box operator|(Box a, Box b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
  }
};

// Every part has a box that holds it with room to spare: a hundredth of the square's half,
// where rounding in the part's own test moves its edge by a millionth. A point outside the box
// is surely outside the part, so parts ask their box before their own test and the drawing
// skips the pixels outside all of a glyph's boxes: the very same answers, only sooner.
constexpr float kRoom = 0.01f;

constexpr Box Around(Vec2 from, Vec2 to, float reach) {
  reach += kRoom;
  return {std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
          std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach};
}
constexpr Box Around(Vec2 c, float reach) {
  return Around(c, c, reach);
}

// Inside by the crossings of a ray from the point towards +x: inside where it crosses the
// outline an odd number of times. A row's crossings are worked out once for all the points
// along it, by the very arithmetic of a point's own test.
//
// The corners' box (with room) holds every point found inside: above or below every corner
// the ray crosses no edge, and right of every corner none either; left of every corner it
// crosses each edge its row meets, and a closed outline meets a row an even number of times.
struct Polygon {
  static constexpr size_t kMostCorners = 10;
  std::span<const Vec2> corners;
  Box box;

  constexpr explicit Polygon(std::span<const Vec2> c) : corners(c), box(Around(c[0], 0.0f)) {
    assert(c.size() <= kMostCorners && "Polygon: more corners than a row has room for");
    for (Vec2 corner : c) box = box | Around(corner, 0.0f);
  }

  // The crossings of one row with the outline, as places across.
  struct Row {
    std::array<float, kMostCorners> crossings{};
    size_t count = 0;

    bool Holds(float u) const {
      bool in = false;
      for (size_t k = 0; k < count; ++k) {
        if (u < crossings[k]) in = !in;
      }
      return in;
    }
  };

  Row Across(float v) const {
    Row row;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vec2 a = corners[i], b = corners[j];
      if ((a.y > v) != (b.y > v)) {
        row.crossings[row.count++] = (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x;
      }
    }
    return row;
  }
};

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float t = std::clamp(Vec2::Dot(ap, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f);
  return Vec2::Distance(p, a + ab * t);
}

// The points nearer than `halfWidth` to the segment from `from` to `to`.
struct Stroke {
  Vec2 from, to;
  float halfWidth;
  Box box = Around(from, to, halfWidth);

  bool Contains(Vec2 p) const { return box.Holds(p) && SegmentDistance(p, from, to) < halfWidth; }
};

struct Disc {
  Vec2 c;
  float r;
  Box box = Around(c, r);

  bool Contains(Vec2 p) const { return box.Holds(p) && Vec2::Distance(p, c) <= r; }
};

// Turned `degrees` anticlockwise; every point of it lies within the larger radius of c.
struct Ellipse {
  Vec2 c;
  float rx, ry, degrees;
  Box box = Around(c, std::max(rx, ry));

  bool Contains(Vec2 p) const {
    if (!box.Holds(p)) return false;
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const Vec2 d = p - c;
    const float x = d.x * std::cos(a) + d.y * std::sin(a);
    const float y = -d.x * std::sin(a) + d.y * std::cos(a);
    return (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1.0f;
  }
};

// A band of a ring about c between radii r0 and r1, within `halfAngle` degrees (under 89) of
// +x.
struct Arc {
  Arc(Vec2 centre, float inner, float outer, float degrees)
      : c(centre),
        r0(inner),
        r1(outer),
        halfAngle(degrees),
        box(Around(c, r1)),
        slopeWithin(Slope(halfAngle - 1.0f)),
        slopeBeyond(Slope(halfAngle + 1.0f)) {
    assert(halfAngle + 1.0f < 90.0f && "Arc: a band this wide reaches behind its centre");
  }

  bool Contains(Vec2 p) const {
    if (!box.Holds(p)) return false;
    const Vec2 d = p - c;
    const float r = d.Length();
    if (r < r0 || r > r1) return false;
    // Behind c, or a degree clear of the band's sides (where rounding moves an angle by a
    // hundred-thousandth of one), the angle's test has a plain answer.
    if (d.x <= 0.0f) return false;
    if (std::fabs(d.y) <= d.x * slopeWithin) return true;
    if (std::fabs(d.y) >= d.x * slopeBeyond) return false;
    const float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    return std::fabs(angle) <= halfAngle;
  }

  Vec2 c;
  float r0, r1, halfAngle;
  Box box;

 private:
  static float Slope(float degrees) {
    return std::tan(degrees * std::numbers::pi_v<float> / 180.0f);
  }
  float slopeWithin, slopeBeyond;  // of the lines a degree inside and outside the band's sides
};

constexpr std::array<Vec2, 6> kConeCorners{{{-0.62f, -0.24f},
                                            {-0.34f, -0.24f},
                                            {0.02f, -0.56f},
                                            {0.02f, 0.56f},
                                            {-0.34f, 0.24f},
                                            {-0.62f, 0.24f}}};
constexpr Polygon kSpeaker{kConeCorners};
const Arc kNearWave{{0.02f, 0.0f}, 0.24f, 0.36f, 48.0f};
const Arc kFarWave{{0.02f, 0.0f}, 0.50f, 0.62f, 48.0f};
constexpr Stroke kCrossUp{{0.28f, -0.26f}, {0.74f, 0.26f}, 0.075f};
constexpr Stroke kCrossDown{{0.28f, 0.26f}, {0.74f, -0.26f}, 0.075f};

auto SoundOn(float v) {
  return [speaker = kSpeaker.Across(v), v](float u) {
    return speaker.Holds(u) || kNearWave.Contains({u, v}) || kFarWave.Contains({u, v});
  };
}

auto SoundOff(float v) {
  return [speaker = kSpeaker.Across(v), v](float u) {
    return speaker.Holds(u) || kCrossUp.Contains({u, v}) || kCrossDown.Contains({u, v});
  };
}

constexpr Ellipse kNoteHead{{-0.16f, -0.44f}, 0.26f, 0.18f, 25.0f};
constexpr Box kNoteStem{0.01f, -0.42f, 0.11f, 0.66f};
constexpr Stroke kNoteFlag{{0.08f, 0.62f}, {0.46f, 0.22f}, 0.07f};

bool Note(Vec2 p) {
  return kNoteHead.Contains(p) || kNoteStem.Holds(p) || kNoteFlag.Contains(p);
}

auto MusicOn(float v) {
  return [v](float u) { return Note({u, v}); };
}

// The stroke runs across with a clear gap either side of it, so it reads over the note.
constexpr Stroke kMusicStroke{{-0.62f, 0.62f}, {0.62f, -0.62f}, 0.07f};
constexpr float kMusicStrokeGap = 0.15f;  // from the stroke's middle

auto MusicOff(float v) {
  return [v](float u) {
    const Vec2 p{u, v};
    // A point farther than the gap (and room) from the stroke's line, x + y = 0, is farther
    // from the stroke too: neither the stroke nor its gap reaches it, the note alone decides.
    const float clearOfStroke = (kMusicStrokeGap + kRoom) * std::numbers::sqrt2_v<float>;
    if (std::fabs(u + v) > clearOfStroke) return Note(p);
    const float d = SegmentDistance(p, kMusicStroke.from, kMusicStroke.to);
    return d < kMusicStroke.halfWidth || (Note(p) && d > kMusicStrokeGap);
  };
}

// Made once, by the same arithmetic each time, so always the same corners.
const Polygon& StarOutline() {
  static const std::array<Vec2, 10> corners = [] {
    std::array<Vec2, 10> star;
    for (int i = 0; i < 10; ++i) {
      const float r = i % 2 == 0 ? 0.78f : 0.33f;
      const float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
      star[static_cast<size_t>(i)] = {r * std::cos(a), r * std::sin(a) - 0.04f};
    }
    return star;
  }();
  static const Polygon outline{corners};
  return outline;
}

auto Star(float v) {
  return [outline = StarOutline().Across(v)](float u) { return outline.Holds(u); };
}

constexpr Box kLetterStem{-0.18f, -0.66f, 0.04f, 0.36f};
constexpr Box kLetterBar{-0.40f, 0.0f, 0.30f, 0.20f};
constexpr Box kLetterCap{0.26f, 0.58f, 0.40f, 0.80f};

// The hook: a quarter ring from the stem's top over to the right.
struct Hook {
  Vec2 c;
  float r0, r1;
  // The quarter up and to the left of c.
  Box box = Around({c.x - r1 * 0.5f, c.y + r1 * 0.5f}, r1 * 0.5f);

  bool Contains(Vec2 p) const {
    const Vec2 d = p - c;
    if (d.x > 0.0f || d.y < 0.0f) return false;  // two comparisons before a square root
    const float r = d.Length();
    return r >= r0 && r <= r1;
  }
};
constexpr Hook kLetterHook{{0.26f, 0.36f}, 0.22f, 0.44f};

auto LetterF(float v) {
  return [v](float u) {
    const Vec2 p{u, v};
    return kLetterStem.Holds(p) || kLetterBar.Holds(p) || kLetterHook.Contains(p) ||
           kLetterCap.Holds(p);
  };
}

constexpr Ellipse kBirdBody{{-0.06f, -0.08f}, 0.46f, 0.32f, 18.0f};
constexpr Disc kBirdHead{{0.36f, 0.26f}, 0.2f};
constexpr std::array<Vec2, 3> kBeakCorners{{{0.52f, 0.34f}, {0.78f, 0.30f}, {0.52f, 0.20f}}};
constexpr std::array<Vec2, 4> kTailCorners{
    {{-0.40f, -0.08f}, {-0.80f, 0.26f}, {-0.70f, -0.02f}, {-0.44f, -0.30f}}};
constexpr std::array<Vec2, 4> kWingCorners{
    {{-0.22f, 0.06f}, {-0.46f, 0.58f}, {0.06f, 0.30f}, {0.16f, 0.10f}}};
constexpr Polygon kBeak{kBeakCorners}, kTail{kTailCorners}, kWing{kWingCorners};
constexpr Disc kBirdEye{{0.40f, 0.30f}, 0.045f};

auto Bird(float v) {
  return [beak = kBeak.Across(v), tail = kTail.Across(v), wing = kWing.Across(v), v](float u) {
    const Vec2 p{u, v};
    return (kBirdBody.Contains(p) || kBirdHead.Contains(p) || beak.Holds(u) || tail.Holds(u) ||
            wing.Holds(u)) &&
           !kBirdEye.Contains(p);
  };
}

constexpr std::array<Vec2, 3> kTriangleCorners{{{-0.42f, -0.62f}, {0.70f, 0.0f}, {-0.42f, 0.62f}}};
constexpr Polygon kTriangle{kTriangleCorners};

auto Play(float v) {
  return [triangle = kTriangle.Across(v)](float u) { return triangle.Holds(u); };
}

// Draws a glyph with 4 × 4 samples a pixel: `across(v)` tests the points along the row of
// samples at v, and `parts` are boxes that between them hold every point where the glyph is.
template <typename Across>
void DrawSamples(std::span<std::uint8_t> px, int side, std::initializer_list<Box> parts,
                 Across across) {
  constexpr int kSamples = 4;
  // Where the samples fall across (u, rising) and down (v, falling): the same for every pixel
  // of a column or a row, so worked out once for them.
  std::vector<float> us(static_cast<size_t>(side) * kSamples), vs(us.size());
  for (int i = 0; i < side; ++i) {
    for (int s = 0; s < kSamples; ++s) {
      us[static_cast<size_t>(i * kSamples + s)] = (i + (s + 0.5f) / kSamples) / side * 2.0f - 1.0f;
      vs[static_cast<size_t>(i * kSamples + s)] = 1.0f - (i + (s + 0.5f) / kSamples) / side * 2.0f;
    }
  }
  std::vector<int> covered(static_cast<size_t>(side));   // samples inside, a pixel of the row
  std::vector<char> reached(static_cast<size_t>(side));  // by a part's box, a pixel of the row
  for (int y = 0; y < side; ++y) {
    const float* v = &vs[static_cast<size_t>(y * kSamples)];
    // A pixel whose samples all lie outside every part's box has none in the glyph.
    bool rowReached = false;
    for (int x = 0; x < side; ++x) {
      const float* u = &us[static_cast<size_t>(x * kSamples)];
      const auto reaches = [&](const Box& b) {
        return u[kSamples - 1] >= b.minX && u[0] <= b.maxX && v[kSamples - 1] <= b.maxY &&
               v[0] >= b.minY;
      };
      reached[static_cast<size_t>(x)] = std::any_of(parts.begin(), parts.end(), reaches);
      rowReached = rowReached || reached[static_cast<size_t>(x)];
    }
    std::fill(covered.begin(), covered.end(), 0);
    for (int sy = 0; rowReached && sy < kSamples; ++sy) {
      const auto inside = across(v[sy]);
      for (int x = 0; x < side; ++x) {
        if (!reached[static_cast<size_t>(x)]) continue;
        const float* u = &us[static_cast<size_t>(x * kSamples)];
        for (int sx = 0; sx < kSamples; ++sx)
          covered[static_cast<size_t>(x)] += inside(u[sx]) ? 1 : 0;
      }
    }
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] =
          static_cast<std::uint8_t>(covered[static_cast<size_t>(x)] * 255 / (kSamples * kSamples));
    }
  }
}

}  // namespace

void DrawIcon(Icon icon, std::span<std::uint8_t> px, int side) {
  switch (icon) {
    case Icon::kSoundOn:
      return DrawSamples(px, side, {kSpeaker.box, kNearWave.box, kFarWave.box}, SoundOn);
    case Icon::kSoundOff:
      return DrawSamples(px, side, {kSpeaker.box, kCrossUp.box, kCrossDown.box}, SoundOff);
    case Icon::kMusicOn:
      return DrawSamples(px, side, {kNoteHead.box, kNoteStem, kNoteFlag.box}, MusicOn);
    case Icon::kMusicOff:
      return DrawSamples(px, side, {kNoteHead.box, kNoteStem, kNoteFlag.box, kMusicStroke.box},
                         MusicOff);
    case Icon::kStar:
      return DrawSamples(px, side, {StarOutline().box}, Star);
    case Icon::kLetterF:
      return DrawSamples(px, side, {kLetterStem, kLetterBar, kLetterHook.box, kLetterCap}, LetterF);
    case Icon::kBird:
      return DrawSamples(px, side, {kBirdBody.box, kBirdHead.box, kBeak.box, kTail.box, kWing.box},
                         Bird);
    case Icon::kPlay:
      return DrawSamples(px, side, {kTriangle.box}, Play);
  }
}

namespace {

platform::TexturePtr DrawnIcon(Icon icon, int side) {
  return platform::Texture::Generated(
      side, side, [icon](std::span<std::uint8_t> px, int w, int) { DrawIcon(icon, px, w); });
}

}  // namespace

platform::TexturePtr IconTexture(Icon icon, int side) {
  // One texture an icon and size, shared by every view and engine that shows it (they never
  // change): the star alone is on six places of the interface.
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

platform::WorldRect HomeBackdropArea() {
  return {.size = {2.0f * platform::kHalfViewWidth + 0.2f, 2.0f * platform::kHalfViewHeight + 0.2f}};
}

std::vector<platform::PictureLayer> HomeBackdropLayers() {
  using platform::Rgba;
  std::vector<platform::PictureLayer> layers{
      {.texture = GradientTexture({0.11f, 0.12f, 0.33f, 1.0f}, {0.05f, 0.36f, 0.42f, 1.0f}),
       .size = HomeBackdropArea().size,
       .color = {1, 1, 1, 1}}};
  struct Glow {
    platform::Vec2 at;
    float size;
    Rgba color;
  };
  const Glow glows[] = {
      {{-1.9f, 3.2f}, 4.4f, {0.55f, 0.45f, 1.0f, 0.22f}},
      {{2.2f, 0.6f}, 3.6f, {0.35f, 0.85f, 0.95f, 0.16f}},
      {{-1.2f, -3.4f}, 5.2f, {0.25f, 0.95f, 0.80f, 0.14f}},
      {{1.6f, -4.6f}, 2.6f, {1.0f, 0.75f, 0.45f, 0.12f}},
      {{0.0f, 0.0f}, 3.4f, {1.0f, 0.70f, 0.45f, 0.10f}},
  };
  const platform::TexturePtr glow = GlowTexture();
  for (const Glow& g : glows) {
    layers.push_back({.texture = glow, .centre = g.at, .size = {g.size, g.size}, .color = g.color});
  }
  return layers;
}

}  // namespace Zendrix::scenes
