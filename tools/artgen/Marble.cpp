#include "tools/artgen/Marble.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Noise.h"

namespace {

struct TStoneColours {
  TVec3 Light = LinearFromSrgb(232, 229, 223);
  TVec3 Shade = LinearFromSrgb(200, 198, 196);
  TVec3 Cream = LinearFromSrgb(228, 219, 203);
  TVec3 Halo = LinearFromSrgb(178, 178, 180);
  TVec3 Vein = LinearFromSrgb(128, 130, 136);
};

// The stone's features keep their size in pixels whatever the tile's: a larger tile holds
// more of them (Spread times as many across), not larger ones.
constexpr double kFeatureTile = 256;

// A family of veins: the lines along which a phase is a whole number of half turns. The phase
// climbs Turns times over the tile in each direction, which sets the family's general angle
// and keeps its veins continuous across the tile edges; the noise added to it bends them and
// spreads them apart or crowds them together, so that no spacing or angle holds for long.
struct TVeinFamily {
  int TurnsX;
  int TurnsY;
  double Bend;  // radians of phase the noise may add or take away
  uint32_t Seed;
};

double VeinField(const TVeinFamily& family, double x, double y, double size, int spread) {
  double phase = 2 * Pi * (family.TurnsX * x + family.TurnsY * y) / size +
                 family.Bend * TileFbm(x, y, size, spread, 4, 0.5, family.Seed);
  return std::sin(phase);
}

// The fields whose zero lines are the veins, at one point of the tile.
struct TVeinFields {
  double Strong = 0;
  double Faint = 0;
  double Fine = 0;
};

TVeinFields VeinFieldsAt(double x, double y, double size) {
  const int spread = std::max(1, int(size / kFeatureTile));
  // Two domain warps: a broad one that swings whole veins about over hundreds of pixels, so
  // the same vein runs steep in one place and flat in another, and a small one that gives
  // their edges the jagged course of real stone.
  double bx = x + 70 * TileFbm(x, y, size, spread, 3, 0.5, 51);
  double by = y + 70 * TileFbm(x, y, size, spread, 3, 0.5, 52);
  double wx = bx + 16 * TileFbm(x, y, size, 4 * spread, 4, 0.5, 11);
  double wy = by + 16 * TileFbm(x, y, size, 4 * spread, 4, 0.5, 12);
  // The strong family runs roughly diagonally, the faint one across it at another angle.
  const TVeinFamily strong{spread, spread, 4.5, 31};
  const TVeinFamily faint{2 * spread, -spread, 5.5, 35};
  return {VeinField(strong, wx, wy, size, spread), VeinField(faint, wx, wy, size, spread),
          TileFbm(wx, wy, size, 4 * spread, 4, 0.5, 32)};
}

// How far in pixels a point lies from the zero line of a field, from the field's value and
// its slope there. Where a field only grazes zero over a wide flat stretch, a vein drawn from
// the value alone would swell into a dark blot that marks every repeat of the tile; by
// distance, a vein keeps its width and such a stretch stays clear.
double LineDistance(double value, double slopeX, double slopeY) {
  return std::fabs(value) / std::max(std::hypot(slopeX, slopeY), 1e-4);
}

// A line's darkness at a distance from it: 1 on the line, falling off over about Width pixels.
double LineWeight(double distance, double width) { return std::exp(-distance / width); }

TVec3 StoneAt(double x, double y, double size, const TStoneColours& c) {
  const int spread = std::max(1, int(size / kFeatureTile));
  constexpr double step = 0.5;
  const TVeinFields here = VeinFieldsAt(x, y, size);
  const TVeinFields right = VeinFieldsAt(x + step, y, size);
  const TVeinFields below = VeinFieldsAt(x, y + step, size);
  auto distance = [&](double TVeinFields::*field) {
    return LineDistance(here.*field, (right.*field - here.*field) / step, (below.*field - here.*field) / step);
  };
  const double strong = distance(&TVeinFields::Strong);
  const double faint = distance(&TVeinFields::Faint);
  const double fine = distance(&TVeinFields::Fine);

  // Clouds no larger than the veins' bends and of little contrast: clouds as large as the
  // tile would show its repeat as a grid of light and dark patches on a large screen.
  double clouds = 0.5 + 0.5 * TileFbm(x, y, size, 3 * spread, 4, 0.6, 21);
  double cream = SmoothStep(0.05, 0.6, TileFbm(x + 50, y, size, 2 * spread, 3, 0.5, 22));
  // Each vein fades in and out along its course, and only a few stretches are dark.
  double strongFade = SmoothStep(-0.1, 0.5, TileFbm(x, y, size, 2 * spread, 3, 0.5, 33));
  double faintFade = SmoothStep(-0.3, 0.5, TileFbm(x, y, size, 2 * spread, 3, 0.5, 36));
  double fineFade = SmoothStep(0.0, 0.5, TileFbm(x, y, size, 3 * spread, 2, 0.5, 34));

  TVec3 stone = Mix(c.Shade, c.Light, 0.25 + 0.75 * SmoothStep(0.1, 0.9, clouds));
  stone = Mix(stone, c.Cream, 0.4 * cream);
  stone = Mix(stone, c.Halo, 0.35 * LineWeight(faint, 4) * faintFade);
  stone = Mix(stone, c.Vein, 0.3 * LineWeight(faint, 0.6) * faintFade);
  stone = Mix(stone, c.Halo, 0.3 * LineWeight(strong, 5) * (0.3 + 0.7 * strongFade));
  stone = Mix(stone, c.Vein, 0.55 * LineWeight(strong, 0.9) * strongFade);
  stone = Mix(stone, c.Halo, 0.25 * LineWeight(fine, 2.5) * fineFade);
  stone = Mix(stone, c.Vein, 0.2 * LineWeight(fine, 0.5) * fineFade);
  return stone;
}

}  // namespace

TArtImage MakeMarble(int size) {
  TArtImage tile(size, size);
  TStoneColours colours;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      TVec3 stone = StoneAt(x + 0.5, y + 0.5, size, colours);
      // Fine crystal grain; hashed from the pixel position so it repeats with the tile.
      double grain = 1 + 0.02 * (HashUnit(uint32_t(x), uint32_t(y), 41) - 0.5);
      tile.At(x, y) = ToRgb8(stone * grain);
    }
  }
  return tile;
}
