/*
 * Compares two sRGB colours as a viewer with a given kind of colour vision would see them. Both
 * colours go through the simulation and then to L*a*b*, and the CIEDE2000 formula turns the pair
 * into one number. The simulation hands back encoded sRGB, so ToLab decodes it again. Nothing here
 * keeps state, so calls can come in any order.
 */
#include "platform/math/color_difference.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, on linear sRGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// The straight piece near black and the power curve meet at 0.04045, where both give about
// 0.0031308, the threshold ToEncoded uses for the way back.
double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double ToEncoded(double c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}
double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}
double Degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace

Rgba SimulateColorVision(Rgba color, ColorVision vision) {
  const Matrix* m = nullptr;
  switch (vision) {
    case ColorVision::kNormal:
      return color;
    case ColorVision::kProtanopia:
      m = &kProtanopia;
      break;
    case ColorVision::kDeuteranopia:
      m = &kDeuteranopia;
      break;
    case ColorVision::kTritanopia:
      m = &kTritanopia;
      break;
  }
  const std::array<double, 3> in{ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
  std::array<float, 3> out{};
  for (size_t row = 0; row < 3; ++row) {
    double v = 0.0;
    for (size_t k = 0; k < 3; ++k) v += (*m)[row][k] * in[k];
    // Saturated colours can leave the range: pure red under protanopia gives -0.003882 for blue,
    // which becomes 0 before encoding.
    out[row] = static_cast<float>(ToEncoded(std::clamp(v, 0.0, 1.0)));
  }
  return {out[0], out[1], out[2], color.a};
}

Lab ToLab(Rgba color) {
  const double r = ToLinear(color.r), g = ToLinear(color.g), b = ToLinear(color.b);
  // The divisors here and for z match the sums of their rows, so white gives x = y = z = 1, and a
  // grey has equal x, y and z, which brings a and b to about 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000(const Lab& p, const Lab& q) {
  const double pow25 = std::pow(25.0, 7.0);
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Stretches the a axis for dull colours: near zero chroma g is 0.5, at a mean chroma of 25 it is
  // about 0.146, and for vivid colours it falls towards 0.
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25)));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  const auto hue = [](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const bool grey = c1p * c2p == 0.0;

  double dh = grey ? 0.0 : h2 - h1;
  // Takes the shorter way round the hue circle: from 350 to 10 the raw step is -340, which becomes
  // 20.
  if (dh > 180.0) dh -= 360.0;
  if (dh < -180.0) dh += 360.0;
  const double dL = q.l - p.l, dC = c2p - c1p;
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

  const double lMean = (p.l + q.l) / 2.0, cpMean = (c1p + c2p) / 2.0;
  // With a grey in the pair, whose hue is set to 0, the sum is already the other colour's hue, so
  // it must not be halved.
  double hMean = h1 + h2;
  if (!grey) {
    if (std::fabs(h1 - h2) <= 180.0) {
      hMean = (h1 + h2) / 2.0;
    } else {
      hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
  }
  const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) +
                   0.24 * std::cos(Radians(2.0 * hMean)) +
                   0.32 * std::cos(Radians(3.0 * hMean + 6.0)) -
                   0.20 * std::cos(Radians(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + pow25));
  const double l50 = (lMean - 50.0) * (lMean - 50.0);
  const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  const double sc = 1.0 + 0.045 * cpMean;
  const double sh = 1.0 + 0.015 * cpMean * t;
  const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double ColorDifference(Rgba p, Rgba q, ColorVision vision) {
  return Ciede2000(ToLab(SimulateColorVision(p, vision)), ToLab(SimulateColorVision(q, vision)));
}

double LeastColorDifference(Rgba p, Rgba q) {
  double least = ColorDifference(p, q);
  // kNormal is in the list too; its pass repeats the starting value and leaves the minimum
  // unchanged.
  for (ColorVision v : kColorVisions) least = std::min(least, ColorDifference(p, q, v));
  return least;
}

}  // namespace platform
