/*
 * Computes how light a colour looks, how strongly two colours contrast, how far apart they look
 * and how a colour-vision deficiency changes them. Luminance, L*a*b* and the simulation decode
 * through SrgbToLinear, which clamps first, so channels outside 0 to 1 count as the nearest end.
 * Composite instead blends the encoded values directly. SimulateColorVision returns encoded sRGB,
 * so its result can go straight into the contrast and distance functions.
 */
#include "platform/math/color_science.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

double Clamp(double v) { return std::clamp(v, 0.0, 1.0); }

// The simulation's matrices at severity 1, on linear RGB: rows give the output's red, green
// and blue. Each row sums to 1, so greys (and white) stay as they are.
constexpr double kProtanopia[3][3] = {{0.152286, 1.052583, -0.204868},
                                      {0.114503, 0.786281, 0.099216},
                                      {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {{0.367322, 0.860646, -0.227968},
                                        {0.280085, 0.672501, 0.047413},
                                        {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {{1.255528, -0.076749, -0.178779},
                                      {-0.078411, 0.930809, 0.147602},
                                      {0.004733, 0.691367, 0.303900}};

}  // namespace

const char* ColorVisionName(ColorVision vision) {
  switch (vision) {
    case ColorVision::kProtanopia:
      return "protanopia";
    case ColorVision::kDeuteranopia:
      return "deuteranopia";
    case ColorVision::kTritanopia:
      return "tritanopia";
  }
  return "?";
}

double SrgbToLinear(double c) {
  c = Clamp(c);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double c) {
  c = Clamp(c);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double RelativeLuminance(Rgba c) {
  return 0.2126 * SrgbToLinear(c.r) + 0.7152 * SrgbToLinear(c.g) + 0.0722 * SrgbToLinear(c.b);
}

double ContrastRatio(Rgba a, Rgba b) {
  double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  if (la < lb) std::swap(la, lb);
  // The 0.05 keeps the divisor above zero for black. Grey at 0.5 has a luminance of about 0.214,
  // so against white the ratio is 1.05 / 0.264, about 3.98.
  return (la + 0.05) / (lb + 0.05);
}

Rgba Composite(Rgba over, Rgba under) {
  const float a = Clamp01(over.a);
  // Half-transparent black on white gives 1 + (0 - 1) * 0.5 = 0.5 in each colour channel. An alpha
  // above 1 counts as 1, so the blend stops at `over`.
  return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
          under.b + (over.b - under.b) * a, 1.0f};
}

Lab SrgbToLab(Rgba c) {
  const double r = SrgbToLinear(c.r), g = SrgbToLinear(c.g), b = SrgbToLinear(c.b);
  // Linear sRGB to XYZ, relative to the D65 white.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / 1.0;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  auto f = [](double t) {
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    // Both branches give 6/29 at kEpsilon, so lightness passes through 8 there without a jump. The
    // straight piece takes black to 16/116, which makes its lightness 0.
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
  };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000(Lab p, Lab q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
  auto hue = [](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double hp1 = hue(p.b, a1), hp2 = hue(q.b, a2);

  const double dL = q.l - p.l;
  const double dC = cp2 - cp1;
  double dh = 0.0;
  if (cp1 * cp2 != 0.0) {
    dh = hp2 - hp1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));

  const double lMean = (p.l + q.l) / 2.0;
  const double cpMean = (cp1 + cp2) / 2.0;
  double hMean = hp1 + hp2;
  if (cp1 * cp2 != 0.0) {
    if (std::fabs(hp1 - hp2) <= 180.0) {
      hMean /= 2.0;
    } else {
      // For hues more than 180 apart the plain average lies on the far side of the circle: 300 and
      // 20 average to 160, while their sum of 320 gives (320 + 360) / 2 = 340 here.
      hMean = hMean < 360.0 ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0;
    }
  }
  const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) +
                   0.24 * std::cos(Radians(2.0 * hMean)) +
                   0.32 * std::cos(Radians(3.0 * hMean + 6.0)) -
                   0.20 * std::cos(Radians(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
  const double l50 = (lMean - 50.0) * (lMean - 50.0);
  const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  const double sc = 1.0 + 0.045 * cpMean;
  const double sh = 1.0 + 0.015 * cpMean * t;
  const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
  const double tl = dL / sl, tc = dC / sc, th = dH / sh;
  // The last term can be negative, but dTheta is at most 30 and rc at most 2, so rt stays within
  // about 1.73 of 0. Below 2, it cannot outweigh the two squares beside it.
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

double ColorDistance(Rgba a, Rgba b) {
  return Ciede2000(SrgbToLab(a), SrgbToLab(b));
}

Rgba SimulateColorVision(Rgba c, ColorVision vision) {
  // Any value but the first two selects the tritanopia matrix, so a new enumerator needs its own
  // branch.
  const double(*m)[3] = vision == ColorVision::kProtanopia     ? kProtanopia
                        : vision == ColorVision::kDeuteranopia ? kDeuteranopia
                                                               : kTritanopia;
  const double in[3] = {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)};
  float out[3];
  for (int i = 0; i < 3; ++i) {
    const double v = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    // LinearToSrgb also does the clipping: pure green under protanopia gives linear 1.053, 0.786
    // and -0.048, which come back as 1, about 0.90 and 0.
    out[i] = static_cast<float>(LinearToSrgb(v));
  }
  return {out[0], out[1], out[2], c.a};
}

}  // namespace platform
