#include "tools/artgen/Hammer.h"

#include <array>
#include <cmath>
#include <optional>

#include "tools/artgen/Noise.h"

namespace {

struct TP2 {
  double X = 0;
  double Y = 0;
};
TP2 operator+(TP2 a, TP2 b) { return {a.X + b.X, a.Y + b.Y}; }
TP2 operator-(TP2 a, TP2 b) { return {a.X - b.X, a.Y - b.Y}; }
TP2 operator*(TP2 a, double s) { return {a.X * s, a.Y * s}; }
double Dot(TP2 a, TP2 b) { return a.X * b.X + a.Y * b.Y; }
TP2 Direction(double degrees) {
  double r = degrees * Pi / 180;
  return {std::cos(r), std::sin(r)};
}
TP2 Perpendicular(TP2 d) { return {-d.Y, d.X}; }

// Screen axes: x right, y down, z towards the viewer. Light from the upper left, as on the
// carved letters and the medallion.
const TVec3 Light = Normalize({-0.55, -0.65, 0.55});

TVec3 Lit(TVec3 base, TVec3 n, double ambient, double shininess, double gloss) {
  n = Normalize(n);
  double diffuse = std::max(0.0, Dot(n, Light));
  TVec3 half = Normalize(Light + TVec3{0, 0, 1});
  double spec = std::pow(std::max(0.0, Dot(n, half)), shininess);
  return base * (ambient + (1 - ambient) * diffuse) + TVec3{1, 1, 1} * (gloss * spec);
}

// Normal of a round bar whose axis lies in the picture plane, at `across` in [-1, 1].
TVec3 BarNormal(TP2 side, double across) {
  across = std::clamp(across, -1.0, 1.0);
  double out = std::sqrt(1 - across * across);
  return {side.X * across, side.Y * across, out};
}

// Darkens a thin band along the outline of each part so the parts read against the light
// stone and against each other.
double Outline(double distanceInside) { return 0.45 + 0.55 * SmoothStep(0.0, 1.0, distanceInside); }

// ---- the chisel, fixed to the cutting edge at (0, 0) -------------------------------------

constexpr double ChiselLean = 20;  // degrees from upright, top to the right
constexpr double ChiselLength = 72;
const TP2 ChiselAxis = Direction(-90 + ChiselLean);
const TP2 ChiselSide = Perpendicular(ChiselAxis);  // points right and down

const TVec3 BladeSteel = LinearFromSrgb(196, 200, 206);
const TVec3 ShankSteel = LinearFromSrgb(112, 118, 128);
const TVec3 HeadSteel = LinearFromSrgb(92, 94, 100);

double ChiselHalfWidth(double s) {
  if (s < 0) return -1;
  if (s < 5) return Mix(1.1, 2.6, s / 5);          // the cutting bevel
  if (s < 16) return Mix(2.6, 4.3, (s - 5) / 11);   // the blade tapering into the shank
  if (s < 18) return Mix(4.3, 4.8, (s - 16) / 2);   // shoulder
  if (s < 58) return 4.8;                           // octagonal shank
  if (s < 62) return Mix(4.8, 4.1, (s - 58) / 4);   // neck
  if (s < 67) return 4.1;
  if (s < 70) return Mix(4.1, 5.3, (s - 67) / 3);   // head, mushroomed by years of blows
  if (s <= ChiselLength) {
    double u = (s - 70) / (ChiselLength - 70);
    return 5.3 * std::sqrt(std::max(0.0, 1 - u * u * 0.75));
  }
  return -1;
}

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

// ---- the hammer ---------------------------------------------------------------------------

// A pose gives the centre of the hammer's head and the direction from the head down the
// handle; the striking face is on the side facing the swing.
struct THammerPlacement {
  TP2 Head;
  TP2 HandleDir;
  double FaceSide;  // +1 or -1: which end of the head faces the chisel
};

constexpr double HeadHalfLength = 17;  // along the striking axis
constexpr double HeadHalfDepth = 9;    // along the handle
constexpr double Chamfer = 2.4;
constexpr double FaceDome = 1.2;
constexpr double TopFace = 3.5;
constexpr double HandleStart = 8;
constexpr double HandleLength = 58;

const TVec3 ForgedSteel = LinearFromSrgb(62, 66, 76);
const TVec3 GroundSteel = LinearFromSrgb(200, 203, 208);
const TVec3 Ash = LinearFromSrgb(206, 160, 102);
const TVec3 AshDark = LinearFromSrgb(150, 102, 58);

std::optional<TVec3> ShadeHead(TP2 p, const THammerPlacement& h) {
  TP2 along = Perpendicular(h.HandleDir) * h.FaceSide;  // towards the striking face
  TP2 rel = p - h.Head;
  double v = Dot(rel, along);
  double u = Dot(rel, h.HandleDir);
  // The head is seen a little from above: the face away from the handle shows as a strip.
  const double farSide = -HeadHalfDepth - TopFace;
  if (u < farSide || u > HeadHalfDepth) return std::nullopt;
  // Ends slightly domed, as ground striking faces are.
  double depth = (u - farSide) / (HeadHalfDepth - farSide) * 2 - 1;
  double halfLength = HeadHalfLength + FaceDome * (1 - depth * depth);
  if (std::fabs(v) > halfLength) return std::nullopt;
  double toEnd = halfLength - std::fabs(v);
  double toSide = std::min(HeadHalfDepth - u, u - farSide);
  double inside = std::min(toEnd, toSide);
  TVec3 n{0, 0, 1};
  TVec3 base = ForgedSteel;
  if (toEnd < 2.2) {
    // The ground end faces: bright steel curving away.
    base = GroundSteel;
    double sign = v < 0 ? -1 : 1;
    n = TVec3{along.X * sign, along.Y * sign, 0} * (1.3 - toEnd / 2.2) + TVec3{0, 0, 0.6};
  } else if (u < -HeadHalfDepth) {
    n = TVec3{-h.HandleDir.X, -h.HandleDir.Y, 0.7};
    base = Mix(ForgedSteel, GroundSteel, 0.2);
  } else if (std::fabs(u) > HeadHalfDepth - Chamfer) {
    double sign = u < 0 ? -1 : 1;
    n = TVec3{h.HandleDir.X * sign, h.HandleDir.Y * sign, 1.0};
    base = Mix(ForgedSteel, GroundSteel, 0.35);
  }
  // Forging leaves the body faintly mottled.
  double mottle = 1 + 0.10 * TileNoise(p.X * 4 + 7, p.Y * 4 + 3, 256, 32, 71);
  return Lit(base * mottle, n, 0.35, 25, 0.5) * Outline(inside);
}

std::optional<TVec3> ShadeHandle(TP2 p, const THammerPlacement& h) {
  TP2 rel = p - h.Head;
  double s = Dot(rel, h.HandleDir);
  double t = Dot(rel, Perpendicular(h.HandleDir));
  if (s < HandleStart - 2) return std::nullopt;
  double half;
  if (s < 30) {
    half = Mix(3.7, 3.1, (s - HandleStart) / (30 - HandleStart));
  } else if (s < 50) {
    half = Mix(3.1, 3.9, SmoothStep(30, 50, s));
  } else {
    half = 3.9;
  }
  // Rounded end of the grip.
  double endCentre = HandleLength - half;
  if (s > endCentre) {
    double d = std::hypot(s - endCentre, t);
    if (d > half) return std::nullopt;
    half = std::sqrt(std::max(0.0, half * half - (s - endCentre) * (s - endCentre)));
  }
  if (std::fabs(t) > half) return std::nullopt;
  TVec3 n = BarNormal(Perpendicular(h.HandleDir), t / std::max(half, 0.5));
  // Straight grain along the handle, with a few darker growth lines.
  double grain = TileFbm(s * 1.5 + 40, t * 14 + 40, 256, 16, 3, 0.5, 81);
  double lines = std::pow(1 - std::fabs(grain), 10);
  TVec3 wood = Mix(Ash, AshDark, 0.15 + 0.55 * lines);
  double inside = std::min(half - std::fabs(t), HandleLength - s);
  return Lit(wood, n, 0.4, 35, 0.35) * Outline(inside);
}

// ---- chips of stone thrown out by the blow -------------------------------------------------

// A flake of stone: a small convex quadrilateral, one facet lit and one in shadow.
struct TChip {
  std::array<TP2, 4> Corner;
  TP2 Centre;
  TP2 Ridge;  // direction of the line between the two facets
};

constexpr int ChipCount = 7;

std::array<TChip, ChipCount> MakeChips() {
  std::array<TChip, ChipCount> chips{};
  for (int i = 0; i < ChipCount; ++i) {
    auto random = [i](uint32_t what) { return HashUnit(uint32_t(i), what, 91); };
    double heading = Mix(105, 230, (i + random(1)) / ChipCount);
    double distance = Mix(8, 28, random(2));
    double size = Mix(2.8, 4.4, random(3)) * (distance < 16 ? 0.8 : 1.0);
    double spin = random(4) * 360;
    TChip& chip = chips[size_t(i)];
    chip.Centre = Direction(heading) * distance;
    for (int k = 0; k < 4; ++k) {
      double a = spin + 90 * k + Mix(-20, 20, random(10 + k));
      double r = size * Mix(0.7, 1.2, random(20 + k));
      chip.Corner[size_t(k)] = chip.Centre + Direction(a) * r;
    }
    chip.Ridge = Direction(spin + 45);
  }
  return chips;
}

double Cross(TP2 a, TP2 b) { return a.X * b.Y - a.Y * b.X; }

// Distance inside a convex polygon given counter-clockwise on screen; negative outside.
double InsideDistance(const std::array<TP2, 4>& corner, TP2 p) {
  double inside = 1e9;
  for (size_t k = 0; k < corner.size(); ++k) {
    TP2 a = corner[k], b = corner[(k + 1) % corner.size()];
    TP2 edge = b - a;
    double len = std::hypot(edge.X, edge.Y);
    inside = std::min(inside, Cross(edge, p - a) / len);
  }
  return inside;
}

const TVec3 ChipLit = LinearFromSrgb(246, 244, 238);
const TVec3 ChipShade = LinearFromSrgb(150, 147, 142);

std::optional<TVec3> ShadeChips(TP2 p) {
  static const std::array<TChip, ChipCount> chips = MakeChips();
  for (const TChip& chip : chips) {
    double inside = InsideDistance(chip.Corner, p);
    if (inside < 0) continue;
    bool lit = Cross(chip.Ridge, p - chip.Centre) > 0;
    return (lit ? ChipLit : ChipShade) * (0.5 + 0.5 * SmoothStep(0.0, 0.5, inside));
  }
  return std::nullopt;
}

// ---- the swing's trail in the half-way pose ----------------------------------------------

// Thin arcs behind the moving head, centred on the hand, tapering off towards where the
// head came from; at 20 frames a second they carry the eye from the raised pose to the blow.
constexpr TP2 SwingHand{80, -66};
const TVec3 TrailGrey = LinearFromSrgb(142, 145, 152);

std::optional<TVec3> ShadeTrail(TP2 p) {
  TP2 rel = p - SwingHand;
  double radius = std::hypot(rel.X, rel.Y);
  double angle = std::atan2(rel.Y, rel.X) * 180 / Pi;
  constexpr double Start = -106, End = -80;
  if (angle < Start || angle > End) return std::nullopt;
  double along = (angle - Start) / (End - Start);  // 0 at the head, 1 at the tail
  constexpr double Radii[3] = {54, 61, 67};
  constexpr double Lengths[3] = {0.75, 1.0, 0.8};
  for (int i = 0; i < 3; ++i) {
    if (along > Lengths[i]) continue;
    double halfWidth = 0.65 - 0.2 * SmoothStep(0.6, 1.0, along / Lengths[i]);
    if (std::fabs(radius - Radii[i]) < halfWidth) return TrailGrey;
  }
  return std::nullopt;
}

// ---- poses --------------------------------------------------------------------------------

THammerPlacement Placement(THammerPose pose) {
  switch (pose) {
    case THammerPose::Striking: {
      // The striking face rests on the chisel's head, the blow along the chisel's axis.
      TP2 top = ChiselAxis * ChiselLength;
      return {top + ChiselAxis * (HeadHalfLength + FaceDome), ChiselSide, -1};
    }
    case THammerPose::HalfWay:
      return {TP2{50, -115}, Direction(60), -1};
    case THammerPose::Raised:
      return {TP2{118, -114}, Direction(106), -1};
  }
  return {};
}

}  // namespace

THammerFrame HammerFrameOf(THammerPose pose) {
  switch (pose) {
    case THammerPose::Raised: return {154, 133, 0, 132};
    case THammerPose::HalfWay: return {110, 137, 0, 136};
    case THammerPose::Striking: return {131, 150, 39, 109};
  }
  return {};
}

TArtImage RenderHammer(THammerPose pose, TVec3 edgeTone) {
  THammerFrame frame = HammerFrameOf(pose);
  THammerPlacement hammer = Placement(pose);
  // The cutting edge lies low in its pixel, so the pixel is mostly steel.
  TP2 edge{frame.EdgeX + 0.5, frame.EdgeY + 0.85};
  return RenderSupersampled(frame.Width, frame.Height, 5, edgeTone,
                            [&](double x, double y) -> std::optional<TVec3> {
                              TP2 p = TP2{x, y} - edge;
                              if (auto c = ShadeHead(p, hammer)) return c;
                              if (auto c = ShadeHandle(p, hammer)) return c;
                              if (auto c = ShadeChisel(p)) return c;
                              if (pose == THammerPose::Striking) return ShadeChips(p);
                              if (pose == THammerPose::HalfWay) return ShadeTrail(p);
                              return std::nullopt;
                            });
}
