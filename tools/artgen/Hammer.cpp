#include "tools/artgen/Hammer.h"

#include <cmath>
#include <optional>

#include "tools/artgen/Chisel.h"
#include "tools/artgen/Noise.h"
#include "tools/artgen/Shading2D.h"
#include "tools/artgen/StoneChips.h"

namespace {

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
      return {TP2{111, -113}, Direction(118), -1};
  }
  return {};
}

}  // namespace

THammerFrame HammerFrameOf(THammerPose pose) {
  switch (pose) {
    case THammerPose::Raised:
      return {154, 133, 0, 132};
    case THammerPose::HalfWay:
      return {110, 137, 0, 136};
    case THammerPose::Striking:
      return {131, 150, 39, 109};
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
