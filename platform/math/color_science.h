// Colours as people see them: how light a colour looks, how far apart two colours look, and
// how they look to someone with a colour-vision deficiency.
//
// Every colour here is sRGB with channels from 0 to 1 (the screen's own values, not linear
// light); the alpha of an Rgba is ignored unless a function says otherwise.
//
//   double ratio = ContrastRatio(textColor, background);          // 1 .. 21; 4.5 reads well
//   double apart = Ciede2000(SrgbToLab(a), SrgbToLab(b));         // about 1: only just seen
//   Rgba seen = SimulateColorVision(a, ColorVision::kDeuteranopia);
#pragma once

#include "platform/math/math.h"

namespace platform {

/// A colour in CIELAB (D65 white): lightness 0..100, and the green-red and blue-yellow axes.
struct Lab {
  double l = 0.0, a = 0.0, b = 0.0;
};

/// The three complete (dichromat) colour-vision deficiencies.
enum class ColorVision { kProtanopia, kDeuteranopia, kTritanopia };
inline constexpr ColorVision kColorVisions[] = {ColorVision::kProtanopia,
                                                ColorVision::kDeuteranopia,
                                                ColorVision::kTritanopia};
/// "protanopia", "deuteranopia" or "tritanopia".
const char* ColorVisionName(ColorVision vision);

/// One sRGB channel (0..1) in linear light.
double SrgbToLinear(double channel);
/// One linear-light channel (0..1) back to sRGB.
double LinearToSrgb(double channel);

/// Relative luminance, 0 (black) to 1 (white), as the web's contrast rules define it.
double RelativeLuminance(Rgba color);
/// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 (the
/// same) to 21 (black on white). The order does not matter.
double ContrastRatio(Rgba a, Rgba b);
/// `over` drawn with its alpha onto the opaque `under` (alpha ignored): the colour one sees.
Rgba Composite(Rgba over, Rgba under);

/// An sRGB colour in CIELAB, D65 white.
Lab SrgbToLab(Rgba color);
/// The CIEDE2000 colour difference of two CIELAB colours (kL = kC = kH = 1): about 1 is the
/// smallest difference most people see, 10 and more is told apart at a glance.
double Ciede2000(Lab first, Lab second);
/// The CIEDE2000 difference of two sRGB colours.
double ColorDistance(Rgba a, Rgba b);

/// `color` as seen with `vision`, at full severity: the simulation of Machado, Oliveira and
/// Fernandes (2009), applied in linear light and clipped to the screen's range. Alpha is kept.
Rgba SimulateColorVision(Rgba color, ColorVision vision);

}  // namespace platform
