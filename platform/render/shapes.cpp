#include "platform/render/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/math/math.h"

namespace platform {
namespace {

// Shapes are laid out on a design grid (256 units to a square texture's side) and drawn at
// each level's own resolution, so every level's edge ramp is one of its own pixels wide.
constexpr float kSide = 256.0f;
constexpr float kMargin = 4.0f;  // keeps the edge ramp of the smallest copy inside it
constexpr float kHalf = kSide * 0.5f - kMargin;
constexpr int kSmallestSide = 16;

float Length(Vec2 p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}
float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float Sign(float v) {
  return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
}

// A box of half size b with corners rounded at r.
float RoundBox(Vec2 p, Vec2 b, float r) {
  Vec2 q{std::fabs(p.x) - (b.x - r), std::fabs(p.y) - (b.y - r)};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Equilateral triangle of half side r, apex up, with its centroid at the origin.
float Triangle(Vec2 p, float r) {
  const float k = std::sqrt(3.0f);
  p.x = std::fabs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0f) p = Vec2{p.x - k * p.y, -k * p.x - p.y} * 0.5f;
  p.x -= std::clamp(p.x, -2.0f * r, 0.0f);
  return -Length(p) * Sign(p.y);
}

// Regular hexagon with inner radius r and flat sides at the top and bottom.
float Hexagon(Vec2 p, float r) {
  const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
  p = {std::fabs(p.x), std::fabs(p.y)};
  float d = std::min(kx * p.x + ky * p.y, 0.0f);
  p = p - Vec2{kx, ky} * (2.0f * d);
  p = p - Vec2{std::clamp(p.x, -kz * r, kz * r), r};
  return Length(p) * Sign(p.y);
}

// Five-pointed star of outer radius r, inner points at rf × r, a point straight up.
float Star(Vec2 p, float r, float rf) {
  const Vec2 k1{0.809016994f, -0.587785252f};
  const Vec2 k2{-k1.x, k1.y};
  p.x = std::fabs(p.x);
  p = p - k1 * (2.0f * std::max(Dot(k1, p), 0.0f));
  p = p - k2 * (2.0f * std::max(Dot(k2, p), 0.0f));
  p.x = std::fabs(p.x);
  p.y -= r;
  Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0.0f, 1.0f};
  float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
  return Length(p - ba * h) * Sign(p.y * ba.x - p.x * ba.y);
}

struct ShapeDesign {
  float width, height;  // design units
  bool sameUpsideDown = true;
};

ShapeDesign DesignOf(Shape s) {
  switch (s) {
    case Shape::kCapsule:
      return {kSide * 2.0f, kSide};
    case Shape::kBar:
      return {kSide * 2.0f, kSide / 4.0f};
    case Shape::kTriangle:
    case Shape::kStar:
      return {kSide, kSide, false};
    default:
      return {kSide, kSide};
  }
}

// Signed distance (design units, negative inside) at p, measured from the texture's centre, y up.
float Distance(Shape s, Vec2 p) {
  switch (s) {
    case Shape::kCircle:
      return Length(p) - kHalf;
    case Shape::kRing: {
      const float thickness = kSide * 0.1f;
      return std::fabs(Length(p) - (kHalf - thickness * 0.5f)) - thickness * 0.5f;
    }
    case Shape::kRoundedSquare:
      return RoundBox(p, {kHalf, kHalf}, kSide / 6.0f);
    case Shape::kSquare:
      return RoundBox(p, {kHalf, kHalf}, 0.0f);
    case Shape::kTriangle: {
      // Half side such that the triangle is as wide as the texture; its bounds are centred.
      const float r = kHalf;
      const float k = std::sqrt(3.0f);
      const float boxCentre = r / (2.0f * k);  // above the centroid
      return Triangle({p.x, p.y + boxCentre}, r);
    }
    case Shape::kHexagon: {
      // Corner up: the flat-topped hexagon turned a quarter; its height is the texture's.
      const float inner = kHalf * 0.866025404f;
      return Hexagon({p.y, p.x}, inner);
    }
    case Shape::kStar: {
      // As wide as the texture (the width is 1.902 r); the bounds run from -0.809 r to r.
      const float r = kHalf / 0.9510565f;
      const float boxCentre = r * 0.0954915f;
      return Star({p.x, p.y + boxCentre}, r, 0.5f);
    }
    case Shape::kCapsule: {
      const float radius = kHalf;
      const float reach = kSide * 0.5f;
      Vec2 q{p.x - std::clamp(p.x, -reach, reach), p.y};
      return Length(q) - radius;
    }
    case Shape::kBar: {
      const ShapeDesign d = DesignOf(s);
      const float m = kMargin;
      return RoundBox(p, {d.width * 0.5f - m, d.height * 0.5f - m}, d.height * 0.2f);
    }
  }
  return 1.0f;
}

// Half the thickness of the shape's narrowest part, design units: how far in a soft or
// bevelled finish reaches.
float HalfThickness(Shape s) {
  switch (s) {
    case Shape::kRing:
      return kSide * 0.05f;
    case Shape::kTriangle:
      return kHalf / std::sqrt(3.0f);  // the inscribed circle
    case Shape::kHexagon:
      return kHalf * 0.866025404f;
    case Shape::kStar:
      return kHalf * 0.3f;  // about half an arm's width at its root
    case Shape::kBar:
      return kSide / 8.0f - kMargin;
    default:
      return kHalf;
  }
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void DrawShape(Shape s, ShapeFinish finish, std::span<std::uint8_t> pixels, int width,
               int height) {
  if (finish == ShapeFinish::kFlat) {
    DrawShape(s, pixels, width, height);
    return;
  }
  const ShapeDesign design = DesignOf(s);
  const float scale = static_cast<float>(width) / design.width;
  const float reach = HalfThickness(s) * (finish == ShapeFinish::kSoft ? 0.66f : 0.5f);
  for (int y = 0; y < height; ++y) {
    const float py = design.height * 0.5f - (y + 0.5f) / scale;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      // Every shape is the same left and right of its middle.
      const int left = width - 1 - x;
      if (left < x) {
        std::copy_n(&pixels[(static_cast<size_t>(y) * width + left) * 4], 4, px);
        continue;
      }
      const float d = Distance(s, {(x + 0.5f) / scale - design.width * 0.5f, py});
      if (finish == ShapeFinish::kSoft) {
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(std::lround(SmoothStep(0.0f, reach, -d) * 255.0f));
      } else {
        const float shade = 0.75f + 0.25f * SmoothStep(0.0f, reach, -d);
        px[0] = px[1] = px[2] = static_cast<std::uint8_t>(std::lround(shade * 255.0f));
        px[3] = static_cast<std::uint8_t>(
            std::lround(std::clamp(0.5f - d * scale, 0.0f, 1.0f) * 255.0f));
      }
    }
  }
}

void DrawShape(Shape s, std::span<std::uint8_t> pixels, int width, int height) {
  const ShapeDesign design = DesignOf(s);
  const float scale = static_cast<float>(width) / design.width;  // level pixels per design unit
  // Where the pixels' centres fall, across and up: the same for every pixel of a column or row.
  std::vector<float> xs(static_cast<size_t>(width)), ys(static_cast<size_t>(height));
  for (int x = 0; x < width; ++x)
    xs[static_cast<size_t>(x)] = (x + 0.5f) / scale - design.width * 0.5f;
  for (int y = 0; y < height; ++y)
    ys[static_cast<size_t>(y)] = design.height * 0.5f - (y + 0.5f) / scale;
  const auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; };
  for (int y = 0; y < height; ++y) {
    // Shapes that are the same above and below their middle read y only through |y| or y²,
    // so a row at exactly the opposite height takes the pixels of that one, bit for bit.
    const int above = height - 1 - y;
    if (design.sameUpsideDown && above < y &&
        ys[static_cast<size_t>(above)] == -ys[static_cast<size_t>(y)]) {
      std::copy_n(at(0, above), static_cast<size_t>(width) * 4, at(0, y));
      continue;
    }
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = at(x, y);
      px[0] = px[1] = px[2] = 255;
      // Every shape is the same left and right of its middle and reads x only through |x| or
      // x², so a pixel at exactly the opposite place across takes that one's coverage.
      const int left = width - 1 - x;
      if (left < x && xs[static_cast<size_t>(left)] == -xs[static_cast<size_t>(x)]) {
        px[3] = at(left, y)[3];
        continue;
      }
      const Vec2 p{xs[static_cast<size_t>(x)], ys[static_cast<size_t>(y)]};
      float d = Distance(s, p) * scale;  // level pixels
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      px[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
}

namespace {

TexturePtr MakeShape(Shape s, ShapeFinish finish) {
  const ShapeDesign design = DesignOf(s);
  int w = static_cast<int>(design.width), h = static_cast<int>(design.height);
  auto generator = [s, finish](std::span<std::uint8_t> px, int width, int height) {
    DrawShape(s, finish, px, width, height);
  };
  TexturePtr top = Texture::Generated(w, h, generator);
  Texture* level = top.get();
  for (int i = 0; i < 3 && w / 2 >= kSmallestSide && h / 2 >= kSmallestSide; ++i) {
    w /= 2;
    h /= 2;
    TexturePtr smaller = Texture::Generated(w, h, generator);
    Texture* next = smaller.get();
    level->SetSmaller(std::move(smaller));
    level = next;
  }
  return top;
}

}  // namespace

const TexturePtr& ShapeTexture(Shape shape) {
  return ShapeTexture(shape, ShapeFinish::kFlat);
}

const TexturePtr& ShapeTexture(Shape shape, ShapeFinish finish) {
  // Made together on first use (thread-safe) and never changed after: every engine shares
  // them. Their pixels are drawn on the first read, once.
  static const std::array<TexturePtr, kShapeCount * kShapeFinishCount> shapes = [] {
    std::array<TexturePtr, kShapeCount * kShapeFinishCount> made;
    for (int f = 0; f < kShapeFinishCount; ++f) {
      for (int i = 0; i < kShapeCount; ++i) {
        made[static_cast<size_t>(f * kShapeCount + i)] =
            MakeShape(static_cast<Shape>(i), static_cast<ShapeFinish>(f));
      }
    }
    return made;
  }();
  return shapes[static_cast<size_t>(static_cast<int>(finish) * kShapeCount +
                                    static_cast<int>(shape))];
}

void PrepareShapes() {
  for (int f = 0; f < kShapeFinishCount; ++f) {
    for (int i = 0; i < kShapeCount; ++i) {
      const TexturePtr& top = ShapeTexture(static_cast<Shape>(i), static_cast<ShapeFinish>(f));
      for (const Texture* t = top.get(); t; t = t->Smaller()) (void)t->Pixels();
    }
  }
}

}  // namespace platform
