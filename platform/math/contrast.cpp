/*
 * Works out the luminance contrast of two sRGB colours from clamped, linearised channels, and
 * blends a translucent colour onto its background.
 */
#include "platform/math/contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

double Linear(float channel) {
  const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgba c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(Rgba a, Rgba b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// ContrastRatio does not look at alpha, so a translucent colour has to pass through here first.
Rgba Composite(Rgba over, Rgba under) {
  const float a = Clamp01(over.a);
  return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
          under.b + (over.b - under.b) * a, 1.0f};
}

}  // namespace platform
