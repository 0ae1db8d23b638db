// How well one colour stands out from another as light: the relative luminance and the
// contrast ratio that the web's accessibility rules measure text by (4.5:1 for text, 3:1 for
// large text), and a colour as it shows once blended onto another.
//
// Colours are sRGB (the screen's own values, not linear light).
//
//   double ratio = ContrastRatio(Composite(textColor, background), background);
#pragma once

#include "platform/math/math.h"

namespace platform {

/// Relative luminance, 0 (black) to 1 (white); alpha is ignored.
double RelativeLuminance(Rgba color);
/// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 (alike) to 21 (black and white). The order
/// of the two does not matter; alpha is ignored.
double ContrastRatio(Rgba a, Rgba b);
/// `over` drawn with its alpha onto `under` (taken as opaque): the opaque colour one sees.
Rgba Composite(Rgba over, Rgba under);

}  // namespace platform
