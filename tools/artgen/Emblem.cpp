/*
 * Renders the medallion by ray marching a thick gold disc whose front and back surfaces are raised
 * by the relief's height field. Render builds a tracer for the view's turn and maps each
 * supersample from pixel coordinates to disc units, with y up. Trace turns an orthographic ray
 * into the coin's own frame and clips it to the coin's bounding box. It then steps along the ray
 * until it is inside, refines the hit by bisection and shades it. Shading picks the nearest
 * surface (edge, front or back) and blends enamel with gold by the relief's gilt value.
 */
#include "tools/artgen/Emblem.h"

#include <cmath>
#include <optional>

namespace {

// Each face plane sits HalfThickness from the middle, so a flat coin is 0.11 radii thick.
constexpr double HalfThickness = 0.055;  // in disc radii
constexpr double MarchStep = 0.01;

const TVec3 KeyLight = Normalize({-0.55, 0.65, 0.55});  // upper left, as on the carved letters
const TVec3 FillLight = Normalize({0.7, 0.1, 0.6});
const TVec3 Gold = LinearFromSrgb(255, 214, 120);
const TVec3 RedEnamel = LinearFromSrgb(178, 22, 30);
const TVec3 BlueEnamel = LinearFromSrgb(28, 58, 150);

// Turns about the vertical axis; for example, an angle of pi/2 takes (1, 0, 0) to (0, 0, -1).
TVec3 RotateY(TVec3 v, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {v.X * c + v.Z * s, v.Y, -v.X * s + v.Z * c};
}

// What a polished surface mirrors: a bright studio above, a softbox at the key light's side,
// a darker floor.
double Environment(TVec3 r) {
  // The sky term ramps from 0.10 for rays pointing down to 0.60 for rays pointing up.
  double sky = 0.10 + 0.50 * SmoothStep(-0.4, 0.9, r.Y);
  double softbox = 1.5 * std::pow(std::max(0.0, Dot(r, KeyLight)), 24);
  double fill = 0.35 * std::pow(std::max(0.0, Dot(r, FillLight)), 6);
  return sky + softbox + fill;
}

TVec3 ShadeGold(TVec3 n, TVec3 toViewer) {
  TVec3 r = Reflect(toViewer * -1.0, n);
  double diffuse = std::max(0.0, Dot(n, KeyLight));
  double glint = std::pow(std::max(0.0, Dot(r, KeyLight)), 160);
  // The gold is lit by ambient, diffuse and mirrored environment light, plus an untinted glint
  // that is very sharp because of exponent 160.
  return Gold * (0.08 + 0.25 * diffuse + 0.75 * Environment(r)) + TVec3{1, 1, 1} * (0.6 * glint);
}

TVec3 ShadeEnamel(TVec3 base, TVec3 n, TVec3 toViewer, double tone) {
  TVec3 r = Reflect(toViewer * -1.0, n);
  double diffuse = std::max(0.0, Dot(n, KeyLight));
  double gloss = std::pow(std::max(0.0, Dot(r, KeyLight)), 50);
  // Tone darkens the lit base near raised parts, while the gloss stays white.
  return base * ((0.30 + 0.85 * diffuse) * tone) + TVec3{1, 1, 1} * (0.35 * gloss);
}

class TCoinTracer {
 public:
  TCoinTracer(const TEmblemRelief& relief, double turn) : Relief_(relief), Turn_(turn) {}

  // Ray along -Z in world space through (x, y) in disc units, y up.
  std::optional<TVec3> Trace(double x, double y) const {
    // Turning the ray by -Turn_ is the same as turning the coin by Turn_. The ray starts 2 units
    // out along its direction, and the coin lies within 1 unit of the centre, so a length of 4
    // spans it.
    TVec3 origin = RotateY({x, y, 2.0}, -Turn_);
    TVec3 dir = RotateY({0, 0, -1}, -Turn_);
    double from = 0, to = 4.0;
    if (!ClipToBounds(origin, dir, from, to)) return std::nullopt;
    double s = from;
    while (s <= to && !Inside(origin + dir * s)) s += MarchStep;
    if (s > to) return std::nullopt;
    double outside = std::max(from, s - MarchStep);
    // Twelve halvings shrink the 0.01 bracket to about 0.0000024 units.
    for (int i = 0; i < 12; ++i) {
      double mid = 0.5 * (outside + s);
      (Inside(origin + dir * mid) ? s : outside) = mid;
    }
    return ShadeAt(origin + dir * s);
  }

 private:
  const TEmblemRelief& Relief_;
  double Turn_;

  double FrontHeight(double x, double y) const { return Relief_.Height(x, y); }
  // The back carries the design mirrored, so that it reads the right way round from behind.
  double BackHeight(double x, double y) const { return Relief_.Height(-x, y); }

  bool Inside(TVec3 p) const {
    if (p.X * p.X + p.Y * p.Y > 1.0) return false;
    if (p.Z > HalfThickness + FrontHeight(p.X, p.Y)) return false;
    return p.Z >= -(HalfThickness + BackHeight(p.X, p.Y));
  }

  static bool ClipToBounds(TVec3 o, TVec3 d, double& from, double& to) {
    // The ray has no Y component, so y is constant along it, and the disc's cross-section at that
    // height spans x within sqrt(1 - y squared). For example, y = 0.6 gives a half chord of 0.8.
    if (std::fabs(o.Y) > 1.0) return false;
    double zMax = HalfThickness + TEmblemRelief::MaxHeight;
    if (std::fabs(d.Z) > 1e-9) {
      double a = (zMax - o.Z) / d.Z, b = (-zMax - o.Z) / d.Z;
      from = std::max(from, std::min(a, b));
      to = std::min(to, std::max(a, b));
    } else if (std::fabs(o.Z) > zMax) {
      return false;
    }
    double halfChord = std::sqrt(1.0 - o.Y * o.Y);
    if (std::fabs(d.X) > 1e-9) {
      double a = (halfChord - o.X) / d.X, b = (-halfChord - o.X) / d.X;
      from = std::max(from, std::min(a, b));
      to = std::min(to, std::max(a, b));
    } else if (std::fabs(o.X) > halfChord) {
      return false;
    }
    return from <= to;
  }

  TVec3 ShadeAt(TVec3 p) const {
    const TVec3 toViewer{0, 0, 1};
    double r = std::hypot(p.X, p.Y);
    double toSide = 1.0 - r;
    double toFront = HalfThickness + FrontHeight(p.X, p.Y) - p.Z;
    double toBack = p.Z + HalfThickness + BackHeight(p.X, p.Y);
    // The closest of the three surfaces decides how the point is shaded.
    if (toSide < toFront && toSide < toBack) {
      TVec3 n = RotateY({p.X / r, p.Y / r, 0}, Turn_);
      return ShadeGold(n, toViewer) * 0.85;
    }
    bool front = toFront <= toBack;
    double x = front ? p.X : -p.X;
    double dx, dy;
    Relief_.Slope(x, p.Y, dx, dy);
    // The back is z = -h(-x, y), whose outward normal points toward -z.
    TVec3 local = front ? TVec3{-dx, -dy, 1} : TVec3{dx, -dy, -1};
    TVec3 n = Normalize(RotateY(Normalize(local), Turn_));
    double gilt = Relief_.Gilt(x, p.Y);
    TVec3 enamel =
        ShadeEnamel(front ? RedEnamel : BlueEnamel, n, toViewer, Relief_.EnamelTone(x, p.Y));
    return Mix(enamel, ShadeGold(n, toViewer), gilt);
  }
};

}  // namespace

// A 768-sample grid has a spacing of about 0.0026 units, finer than MarchStep.
TEmblem::TEmblem() : Relief_(768) {}

TArtImage TEmblem::Render(const TEmblemView& view) const {
  TCoinTracer tracer(Relief_, view.Turn);
  return RenderSupersampled(view.Width, view.Height, 4, view.EdgeTone, [&](double px, double py) {
    return tracer.Trace((px - view.CentreX) / view.Radius, (view.CentreY - py) / view.Radius);
  });
}
