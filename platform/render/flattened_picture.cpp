/*
 * Paints a stack of tinted rectangles into one RGBA texture on the CPU. The request is wrapped in
 * a callback that owns the layer list, and the texture runs it to fill its pixel buffer. Layers
 * are then blended back to front in a float buffer, and bytes are written once after the last
 * layer, so rounding does not build up from layer to layer. World y points up while rows run down
 * from the top, so vertical distances are measured from top edges.
 */
#include "platform/render/flattened_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

namespace platform {
namespace {

struct Sample {
  float r, g, b, a;
};

// The texture's colour at (u, v), 0..1 from its top left, filtered between the four nearest
// texel centres and clamped at the edges, as a graphics card samples it.
Sample Bilinear(std::span<const std::uint8_t> px, int w, int h, float u, float v) {
  // Texel centres sit at half steps, hence the 0.5: with w = 4, u = 0.5 gives 1.5, midway between
  // texels 1 and 2, and u = 0 gives -0.5, clamped to texel 0.
  const float tx = std::clamp(u * static_cast<float>(w) - 0.5f, 0.0f, static_cast<float>(w - 1));
  const float ty = std::clamp(v * static_cast<float>(h) - 0.5f, 0.0f, static_cast<float>(h - 1));
  const int x0 = static_cast<int>(tx), y0 = static_cast<int>(ty);
  // On the last column or row the neighbour would lie past the texture, so it falls back to the
  // same texel.
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float fx = tx - static_cast<float>(x0), fy = ty - static_cast<float>(y0);
  auto at = [&](int x, int y, int c) {
    return static_cast<float>(px[(static_cast<size_t>(y) * w + x) * 4 + c]);
  };
  float out[4];
  for (int c = 0; c < 4; ++c) {
    const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
    const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
    out[c] = (top + (bottom - top) * fy) / 255.0f;
  }
  return {out[0], out[1], out[2], out[3]};
}

void Flatten(std::span<std::uint8_t> out, int width, int height, const WorldRect& area,
             const std::vector<PictureLayer>& layers) {
  // Colour as blending leaves it on the target (over transparent black), and its alpha.
  std::vector<Sample> acc(static_cast<size_t>(width) * height, Sample{0, 0, 0, 0});
  const float left = area.centre.x - area.size.x * 0.5f;
  const float top = area.centre.y + area.size.y * 0.5f;
  const float stepX = area.size.x / static_cast<float>(width);
  const float stepY = area.size.y / static_cast<float>(height);
  for (const PictureLayer& layer : layers) {
    // An empty layer would divide by zero where u and v are worked out.
    if (layer.size.x <= 0.0f || layer.size.y <= 0.0f) continue;
    const float layerLeft = layer.centre.x - layer.size.x * 0.5f;
    const float layerTop = layer.centre.y + layer.size.y * 0.5f;
    std::span<const std::uint8_t> px;
    int tw = 0, th = 0;
    if (layer.texture) {
      px = layer.texture->Pixels();
      tw = layer.texture->Width();
      th = layer.texture->Height();
      if (tw <= 0 || th <= 0) continue;
    }
    // Only the pixels whose centres lie on the layer.
    const int i0 = std::max(0, static_cast<int>(std::floor((layerLeft - left) / stepX - 0.5f)));
    const int i1 = std::min(width, static_cast<int>(std::ceil((layerLeft + layer.size.x - left) / stepX)));
    const int j0 = std::max(0, static_cast<int>(std::floor((top - layerTop) / stepY - 0.5f)));
    const int j1 = std::min(height, static_cast<int>(std::ceil((top - layerTop + layer.size.y) / stepY)));
    for (int j = j0; j < j1; ++j) {
      const float y = top - (static_cast<float>(j) + 0.5f) * stepY;
      const float v = (layerTop - y) / layer.size.y;
      if (v < 0.0f || v >= 1.0f) continue;
      for (int i = i0; i < i1; ++i) {
        const float x = left + (static_cast<float>(i) + 0.5f) * stepX;
        const float u = (x - layerLeft) / layer.size.x;
        if (u < 0.0f || u >= 1.0f) continue;
        Sample s = layer.texture ? Bilinear(px, tw, th, u, v) : Sample{1, 1, 1, 1};
        s = {s.r * layer.color.r, s.g * layer.color.g, s.b * layer.color.b, s.a * layer.color.a};
        Sample& d = acc[static_cast<size_t>(j) * width + i];
        const float keep = 1.0f - s.a;
        // The layer's colour is weighted by its alpha here, while d already holds weighted colour.
        // Half-transparent white, then half-transparent black, leaves colour 0.25 and alpha 0.75,
        // which is written out as 0.25 / 0.75, byte 85.
        d = {s.r * s.a + d.r * keep, s.g * s.a + d.g * keep, s.b * s.a + d.b * keep,
             s.a + d.a * keep};
      }
    }
  }
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (size_t n = 0; n < acc.size(); ++n) {
    const Sample& d = acc[n];
    // Textures hold straight alpha: the blended colour is divided back out of its coverage.
    const float un = d.a > 0.0f ? 1.0f / d.a : 0.0f;
    std::uint8_t* p = &out[n * 4];
    p[0] = byte(d.r * un);
    p[1] = byte(d.g * un);
    p[2] = byte(d.b * un);
    p[3] = byte(d.a);
  }
}

}  // namespace

TexturePtr FlattenedPicture(int width, int height, WorldRect area,
                            std::vector<PictureLayer> layers) {
  return Texture::Generated(
      width, height,
      [area, layers = std::move(layers)](std::span<std::uint8_t> px, int w, int h) {
        // An area without width or height would make the pixel steps zero, and Flatten divides by
        // them.
        if (area.size.x > 0.0f && area.size.y > 0.0f) Flatten(px, w, h, area, layers);
      });
}

}  // namespace platform
