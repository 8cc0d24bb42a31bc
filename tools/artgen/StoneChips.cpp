/*
 * Draws a fixed scatter of seven small stone flakes and returns their colour at a pixel. MakeChips
 * builds the flakes from hashed numbers. Each is a four-cornered shape around a centre, with a
 * ridge direction through the centre that splits it into a lit half and a shaded half. ShadeChips
 * builds them once into a function-local static and, for each pixel, shades by the first chip that
 * contains it, darker towards its outline.
 */
#include "tools/artgen/StoneChips.h"

#include <array>
#include <cmath>

#include "tools/artgen/Noise.h"

namespace {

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
    // With (i + random(1)) / ChipCount, chip i's heading falls in its own seventh of the 105 to
    // 230 degree arc, provided the hash values lie in [0, 1).
    double heading = Mix(105, 230, (i + random(1)) / ChipCount);
    double distance = Mix(8, 28, random(2));
    // Chips closer than 16 pixels to the edge are drawn at 0.8 of their size.
    double size = Mix(2.8, 4.4, random(3)) * (distance < 16 ? 0.8 : 1.0);
    double spin = random(4) * 360;
    TChip& chip = chips[size_t(i)];
    chip.Centre = Direction(heading) * distance;
    for (int k = 0; k < 4; ++k) {
      // Corners step by 90 degrees from spin with up to 20 degrees of jitter. Taking them in
      // rising angle makes Cross positive inside the chip, which InsideDistance relies on.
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
    // The cross product over the edge length is the signed distance from the edge's line; the
    // smallest over all edges is the distance to the outline. For corners (1,0), (0,1), (-1,0),
    // (0,-1) and p at the origin, each edge gives 1/√2 ≈ 0.707.
    inside = std::min(inside, Cross(edge, p - a) / len);
  }
  return inside;
}

const TVec3 ChipLit = LinearFromSrgb(246, 244, 238);
const TVec3 ChipShade = LinearFromSrgb(150, 147, 142);

}  // namespace

std::optional<TVec3> ShadeChips(TP2 p) {
  static const std::array<TChip, ChipCount> chips = MakeChips();
  for (const TChip& chip : chips) {
    double inside = InsideDistance(chip.Corner, p);
    // Where chips overlap, the earlier one in the array wins.
    if (inside < 0) continue;
    bool lit = Cross(chip.Ridge, p - chip.Centre) > 0;
    // Brightness runs from half on the outline to full 0.5 pixels inside.
    return (lit ? ChipLit : ChipShade) * (0.5 + 0.5 * SmoothStep(0.0, 0.5, inside));
  }
  return std::nullopt;
}
