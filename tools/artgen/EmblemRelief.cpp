#include "tools/artgen/EmblemRelief.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/Vec.h"

namespace {

struct TBox {
  double CentreX, CentreY, HalfWidth, HalfHeight;
};

// The monogram: a T whose stem is also the left stem of the H, with slab serifs. Disc units,
// y up; the whole group is centred on the disc.
constexpr std::array<TBox, 9> MonogramBoxes{{
    {-0.145, 0.400, 0.300, 0.062},   // T bar
    {-0.440, 0.355, 0.030, 0.100},   // T bar left serif
    {0.150, 0.355, 0.030, 0.100},    // T bar right serif
    {-0.145, -0.030, 0.068, 0.420},  // shared stem
    {0.295, -0.065, 0.068, 0.385},   // H right stem
    {0.075, -0.050, 0.220, 0.055},   // H crossbar
    {-0.145, -0.425, 0.150, 0.036},  // foot serif of the shared stem
    {0.295, -0.425, 0.150, 0.036},   // foot serif of the right stem
    {0.295, 0.300, 0.140, 0.032},    // head serif of the right stem
}};

double BoxDistance(const TBox& b, double x, double y) {
  double qx = std::fabs(x - b.CentreX) - b.HalfWidth;
  double qy = std::fabs(y - b.CentreY) - b.HalfHeight;
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0);
}

// Signed distance to the monogram outline, negative inside.
double MonogramDistance(double x, double y) {
  double d = 1e9;
  for (const TBox& b : MonogramBoxes) d = std::min(d, BoxDistance(b, x, y));
  return d;
}

// A half-round bead of the given height across the band [from, to].
double Bead(double t, double from, double to, double height) {
  if (t <= from || t >= to) return 0;
  double u = (2 * t - from - to) / (to - from);
  return height * std::sqrt(1 - u * u);
}

constexpr double RimInner = 0.83;
constexpr double RingInner = 0.72;
constexpr double RingOuter = 0.77;
constexpr double Bevel = 0.055;

double RimHeight(double r) {
  // Rises steeply from the field, flat top, rounded over towards the coin's edge.
  if (r < RimInner) return 0;
  double rise = SmoothStep(RimInner, RimInner + 0.045, r);
  double fall =
      r > 0.95 ? std::sqrt(std::max(0.0, 1 - ((r - 0.95) / 0.07) * ((r - 0.95) / 0.07))) : 1.0;
  return 0.10 * rise * (0.45 + 0.55 * fall);
}

double DesignHeight(double x, double y) {
  double r = std::hypot(x, y);
  double letters = 0;
  double d = MonogramDistance(x, y);
  if (d < 0) {
    double t = std::min(1.0, -d / Bevel);
    letters = 0.095 * std::sqrt(1 - (1 - t) * (1 - t));
  }
  return std::max({RimHeight(r), Bead(r, RingInner, RingOuter, 0.05), letters});
}

double DesignGilt(double x, double y) {
  double r = std::hypot(x, y);
  double rim = SmoothStep(RimInner - 0.006, RimInner + 0.006, r);
  double ring = SmoothStep(RingInner - 0.006, RingInner + 0.006, r) *
                (1 - SmoothStep(RingOuter - 0.006, RingOuter + 0.006, r));
  double letters = 1 - SmoothStep(-0.006, 0.006, MonogramDistance(x, y));
  return std::max({rim, ring, letters});
}

double DesignEnamelTone(double x, double y) {
  double r = std::hypot(x, y);
  double nearRim = SmoothStep(0.0, 0.12, RimInner - r);
  double nearRing = SmoothStep(0.0, 0.07, std::fabs(r - (RingInner + RingOuter) / 2) - 0.025);
  double nearLetters = SmoothStep(0.0, 0.09, MonogramDistance(x, y));
  double occlusion = 0.55 + 0.45 * std::min({nearRim, nearRing, nearLetters});
  // Engine-turned sunburst under the enamel, as on struck medals; fades towards the centre
  // where it would crowd together.
  double rays = 1 + 0.12 * std::cos(40 * std::atan2(y, x)) * SmoothStep(0.15, 0.45, r);
  double dome = 1.12 - 0.2 * r * r;
  return occlusion * rays * dome;
}

}  // namespace

TEmblemRelief::TEmblemRelief(int size) : Size_(size) {
  const size_t n = size_t(size) * size;
  Height_.resize(n);
  Gilt_.resize(n);
  EnamelTone_.resize(n);
  SlopeX_.resize(n);
  SlopeY_.resize(n);
  auto coord = [size](int i) { return -1.0 + 2.0 * i / (size - 1); };
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      size_t k = size_t(j) * size + i;
      Height_[k] = DesignHeight(coord(i), coord(j));
      Gilt_[k] = DesignGilt(coord(i), coord(j));
      EnamelTone_[k] = DesignEnamelTone(coord(i), coord(j));
    }
  }
  const double step = 2.0 / (size - 1);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, size - 1);
      int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, size - 1);
      size_t k = size_t(j) * size + i;
      SlopeX_[k] =
          (Height_[size_t(j) * size + i1] - Height_[size_t(j) * size + i0]) / ((i1 - i0) * step);
      SlopeY_[k] =
          (Height_[size_t(j1) * size + i] - Height_[size_t(j0) * size + i]) / ((j1 - j0) * step);
    }
  }
}

double TEmblemRelief::Sample(const std::vector<double>& grid, double x, double y) const {
  double fx = std::clamp((x + 1) * 0.5 * (Size_ - 1), 0.0, Size_ - 1.000001);
  double fy = std::clamp((y + 1) * 0.5 * (Size_ - 1), 0.0, Size_ - 1.000001);
  int i = int(fx);
  int j = int(fy);
  double u = fx - i;
  double v = fy - j;
  size_t k = size_t(j) * Size_ + i;
  double top = Mix(grid[k], grid[k + 1], u);
  double bottom = Mix(grid[k + Size_], grid[k + Size_ + 1], u);
  return Mix(top, bottom, v);
}

double TEmblemRelief::Height(double x, double y) const { return Sample(Height_, x, y); }

void TEmblemRelief::Slope(double x, double y, double& dx, double& dy) const {
  dx = Sample(SlopeX_, x, y);
  dy = Sample(SlopeY_, x, y);
}

double TEmblemRelief::Gilt(double x, double y) const { return Sample(Gilt_, x, y); }

double TEmblemRelief::EnamelTone(double x, double y) const { return Sample(EnamelTone_, x, y); }
