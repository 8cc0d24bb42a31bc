#include "tools/artgen/Chisel.h"

#include <algorithm>
#include <cmath>

namespace {

const TVec3 BladeSteel = LinearFromSrgb(196, 200, 206);
const TVec3 ShankSteel = LinearFromSrgb(112, 118, 128);
const TVec3 HeadSteel = LinearFromSrgb(92, 94, 100);

double ChiselHalfWidth(double s) {
  if (s < 0) return -1;
  if (s < 5) return Mix(1.1, 2.6, s / 5);          // the cutting bevel
  if (s < 16) return Mix(2.6, 4.3, (s - 5) / 11);  // the blade tapering into the shank
  if (s < 18) return Mix(4.3, 4.8, (s - 16) / 2);  // shoulder
  if (s < 58) return 4.8;                          // octagonal shank
  if (s < 62) return Mix(4.8, 4.1, (s - 58) / 4);  // neck
  if (s < 67) return 4.1;
  if (s < 70) return Mix(4.1, 5.3, (s - 67) / 3);  // head, mushroomed by years of blows
  if (s <= ChiselLength) {
    double u = (s - 70) / (ChiselLength - 70);
    return 5.3 * std::sqrt(std::max(0.0, 1 - u * u * 0.75));
  }
  return -1;
}

}  // namespace

std::optional<TVec3> ShadeChisel(TP2 p) {
  double s = Dot(p, ChiselAxis);
  double t = Dot(p, ChiselSide);
  double half = ChiselHalfWidth(s);
  if (half <= 0 || std::fabs(t) > half) return std::nullopt;
  double across = t / half;
  double edge = Outline(std::min(half - std::fabs(t), s + 0.6));
  double sideSign = across < 0 ? -1 : 1;
  if (s < 16) {
    // Two flat ground faces meeting at the axis, the short cutting bevel ground brighter.
    double tilt = s < 5 ? 0.6 : 0.3;
    TVec3 n{ChiselSide.X * tilt * sideSign, ChiselSide.Y * tilt * sideSign, 1};
    double ridge = 1 + 0.2 * (1 - SmoothStep(0.0, 0.3, std::fabs(across)));
    double polish = s < 5 ? 1.15 : 1.0;
    return Lit(BladeSteel, n, 0.35, 40, 0.55) * (ridge * polish * edge);
  }
  if (s < 67) {
    // Octagon: the visible faces are flat, with sharp changes of light between them.
    double angle = std::asin(std::clamp(across, -1.0, 1.0));
    double facet = std::round(angle / (Pi / 4)) * (Pi / 4);
    TVec3 n = BarNormal(ChiselSide, std::sin(facet));
    TVec3 base = Mix(BladeSteel, ShankSteel, SmoothStep(16, 26, s));
    return Lit(base, n, 0.3, 30, 0.45) * edge;
  }
  double burr = SmoothStep(68.5, 70.5, s);
  TVec3 n = BarNormal(ChiselSide, across) + TVec3{ChiselAxis.X, ChiselAxis.Y, 0} * (0.8 * burr);
  return Lit(Mix(HeadSteel, BladeSteel, 0.35 * burr), n, 0.3, 20, 0.35) * edge;
}
