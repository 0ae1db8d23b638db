// How far apart two colours look, for people with and without colour-vision deficiencies.
//
// Colours are sRGB (Rgba's r, g, b; alpha is ignored). A simulated deficiency is applied to
// the linear channels with the matrices of Machado, Oliveira and Fernandes (2009) at full
// severity; differences are CIEDE2000 in CIE L*a*b* under D65. About 1 is the smallest
// difference people notice side by side; 10 or more reads as another colour at a glance.
//
//   float d = platform::LeastColorDifference(a, b);  // the worst of the four ways of seeing
#pragma once

#include <array>

#include "platform/math/math.h"

namespace platform {

enum class ColorVision { kNormal, kProtanopia, kDeuteranopia, kTritanopia };
inline constexpr std::array<ColorVision, 4> kColorVisions{
    ColorVision::kNormal, ColorVision::kProtanopia, ColorVision::kDeuteranopia,
    ColorVision::kTritanopia};

/// CIE L*a*b* (D65): L from 0 (black) to 100 (white).
struct Lab {
  double l = 0.0, a = 0.0, b = 0.0;
};

/// The colour as someone with `vision` sees it, in sRGB.
Rgba SimulateColorVision(Rgba color, ColorVision vision);
/// L*a*b* of an sRGB colour.
Lab ToLab(Rgba color);
/// The CIEDE2000 difference of two L*a*b* colours.
double Ciede2000(const Lab& p, const Lab& q);
/// CIEDE2000 of two sRGB colours as someone with `vision` sees them.
double ColorDifference(Rgba p, Rgba q, ColorVision vision = ColorVision::kNormal);
/// The smallest of ColorDifference over every ColorVision.
double LeastColorDifference(Rgba p, Rgba q);

}  // namespace platform
