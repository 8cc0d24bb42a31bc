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

// A vein runs where a noise field crosses zero; the power sharpens the ridge into a line.
double Ridge(double noise, double sharpness) { return std::pow(1 - std::fabs(noise), sharpness); }

// The stone's features keep their size in pixels whatever the tile's: a larger tile holds
// more of them (Spread times as many across), not larger ones, so its repeat is harder to see.
constexpr double kFeatureTile = 256;

TVec3 StoneAt(double x, double y, double size, const TStoneColours& c) {
  const int spread = std::max(1, int(size / kFeatureTile));
  // Domain warping bends the veins into the meandering shapes of real stone.
  double wx = x + 22 * TileFbm(x, y, size, 3 * spread, 4, 0.5, 11);
  double wy = y + 22 * TileFbm(x, y, size, 3 * spread, 4, 0.5, 12);

  double clouds = 0.5 + 0.5 * TileFbm(x, y, size, 2 * spread, 5, 0.55, 21);
  double cream = SmoothStep(0.05, 0.6, TileFbm(x + 50, y, size, 2 * spread, 3, 0.5, 22));
  // The main veins run diagonally, as in a slab cut along the bedding; a whole number of
  // turns per tile keeps them continuous across the tile edges.
  double flow = 2 * Pi * spread * (wx + wy) / size + 2.4 * TileFbm(wx, wy, size, 2 * spread, 5, 0.5, 31);
  double mainVein = std::sin(flow);
  double fade = SmoothStep(-0.35, 0.45, TileFbm(x, y, size, 2 * spread, 3, 0.5, 33));
  double fineNoise = TileFbm(wx, wy, size, 4 * spread, 4, 0.5, 32);
  double fineFade = SmoothStep(0.0, 0.5, TileFbm(x, y, size, 3 * spread, 2, 0.5, 34));

  TVec3 stone = Mix(c.Shade, c.Light, SmoothStep(0.15, 0.85, clouds));
  stone = Mix(stone, c.Cream, 0.4 * cream);
  stone = Mix(stone, c.Halo, 0.45 * Ridge(mainVein, 5) * (0.4 + 0.6 * fade));
  stone = Mix(stone, c.Vein, 0.6 * Ridge(mainVein, 45) * fade);
  stone = Mix(stone, c.Halo, 0.25 * Ridge(fineNoise, 14) * fineFade);
  stone = Mix(stone, c.Vein, 0.25 * Ridge(fineNoise, 70) * fineFade);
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
