#include "tools/artgen/Marble.h"

#include <algorithm>
#include <array>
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

// The stone's features are measured in pixels: a noise of `cells` has that many lattice cells
// over kFeatureSpan pixels. The noise itself repeats only over kNoisePeriod, far more than any
// screen shows at once, and every source of stone below reads it at a place of its own.
constexpr double kFeatureSpan = 256;
constexpr double kNoisePeriod = 8192;
constexpr int kSpansPerPeriod = int(kNoisePeriod / kFeatureSpan);

double Fbm(double x, double y, int cells, int octaves, double gain, uint32_t seed) {
  return TileFbm(x, y, kNoisePeriod, kSpansPerPeriod * cells, octaves, gain, seed);
}

// How a tile is made. Every point of a tile is a blend of a few sources of stone, each an
// endless field of its own: one for each corner colour, one for each pair of end colours of
// the north and south edges and one for each pair of the east and west edges, and one for
// each tile's inside. On an edge only that edge's source and its corners' count, read at the
// same place by both tiles that meet there, so the stone runs on across the seam; the inside's
// own source takes over a blend width in. The sources' noises are blended before they make
// veins and clouds, so a vein bends from one source's course to the next instead of fading
// out beside another.
constexpr double kBlendWidth = 64;

struct TSource {
  double X = 0;  // where the point lies in the source's field
  double Y = 0;
  double Weight = 0;
};

struct TBlend {
  double X = 0;  // the point, in the tile
  double Y = 0;
  std::array<TSource, 4> Sources;
  int Count = 0;
  // Independent noises added with weights w come out with a spread of sqrt(sum w^2) of one
  // noise's; dividing by it keeps the veins' bends and the clouds as strong in the blends as
  // elsewhere, so the tile edges show no band of calmer stone.
  double Scale = 1;
};

// Where each source's field begins, spread over the noise's period by a hash of the source.
TSource SourceAt(uint32_t source, double x, double y, double weight) {
  return {x + kNoisePeriod * HashUnit(source, 1, 71), y + kNoisePeriod * HashUnit(source, 2, 71), weight};
}

struct TTileCorners {
  int NorthWest, NorthEast, SouthWest, SouthEast;
  int Index;
};

// The blend at (x, y) of a tile size pixels square, tile-local coordinates.
TBlend BlendAt(const TTileCorners& tile, double x, double y, double size) {
  // Along each axis three weights that add up to 1: the near edge, the middle, the far edge.
  // Each rises from 0 with no slope, so the blend is smooth across a seam as well.
  auto axis = [&](double t) {
    double nearEdge = 1 - SmoothStep(0, kBlendWidth, t);
    double farEdge = 1 - SmoothStep(0, kBlendWidth, size - t);
    return std::array<double, 3>{nearEdge, 1 - nearEdge - farEdge, farEdge};
  };
  const std::array<double, 3> across = axis(x);
  const std::array<double, 3> down = axis(y);
  const int corner[2][2] = {{tile.NorthWest, tile.NorthEast}, {tile.SouthWest, tile.SouthEast}};
  // Source numbers: 0 and 1 the corners, 2 to 5 the north and south edges, 6 to 9 the east and
  // west ones, 10 + index each tile's inside. A source is read relative to its own corner or
  // edge, which neighbouring tiles see at the same place.
  TBlend blend;
  blend.X = x;
  blend.Y = y;
  double sumSquares = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      double weight = across[size_t(i)] * down[size_t(j)];
      if (weight <= 0) continue;
      double sx = i == 2 ? x - size : x;
      double sy = j == 2 ? y - size : y;
      uint32_t source;
      if (i != 1 && j != 1) {
        source = uint32_t(corner[j / 2][i / 2]);
      } else if (i == 1 && j != 1) {
        source = 2 + uint32_t(corner[j / 2][0] + 2 * corner[j / 2][1]);
      } else if (i != 1) {
        source = 6 + uint32_t(corner[0][i / 2] + 2 * corner[1][i / 2]);
      } else {
        source = 10 + uint32_t(tile.Index);
      }
      blend.Sources[size_t(blend.Count++)] = SourceAt(source, sx, sy, weight);
      sumSquares += weight * weight;
    }
  }
  blend.Scale = 1 / std::sqrt(sumSquares);
  return blend;
}

// A noise of the blended sources, each read dx, dy away from the point.
double BlendedFbm(const TBlend& blend, double dx, double dy, int cells, int octaves, double gain,
                  uint32_t seed) {
  double sum = 0;
  for (int k = 0; k < blend.Count; ++k) {
    const TSource& s = blend.Sources[size_t(k)];
    sum += s.Weight * Fbm(s.X + dx, s.Y + dy, cells, octaves, gain, seed);
  }
  return sum * blend.Scale;
}

// A family of veins: the lines along which a phase is a whole number of half turns. The phase
// climbs a whole number of turns over the tile in each direction, which sets the family's
// general angle and makes it run on across every seam (a step of whole turns changes no
// sine); the noise added to it bends the veins and spreads them apart or crowds them
// together, so that no spacing or angle holds for long.
struct TVeinFamily {
  int TurnsX;
  int TurnsY;
  double Bend;  // radians of phase the noise may add or take away
  uint32_t Seed;
};

double VeinField(const TVeinFamily& family, const TBlend& blend, double x, double y, double size) {
  double phase = 2 * Pi * (family.TurnsX * x + family.TurnsY * y) / size +
                 family.Bend * BlendedFbm(blend, x - blend.X, y - blend.Y, 1, 4, 0.5, family.Seed);
  return std::sin(phase);
}

// The fields whose zero lines are the veins, at one point of the tile.
struct TVeinFields {
  double Strong = 0;
  double Faint = 0;
  double Fine = 0;
};

TVeinFields VeinFieldsAt(const TBlend& blend, double size) {
  // Two domain warps: a broad one that swings whole veins about over hundreds of pixels, so
  // the same vein runs steep in one place and flat in another, and a small one that gives
  // their edges the jagged course of real stone.
  double dx = 70 * BlendedFbm(blend, 0, 0, 1, 3, 0.5, 51) + 16 * BlendedFbm(blend, 0, 0, 4, 4, 0.5, 11);
  double dy = 70 * BlendedFbm(blend, 0, 0, 1, 3, 0.5, 52) + 16 * BlendedFbm(blend, 0, 0, 4, 4, 0.5, 12);
  // The strong family runs roughly diagonally, the faint one across it at another angle.
  const TVeinFamily strong{1, 1, 4.5, 31};
  const TVeinFamily faint{2, -1, 5.5, 35};
  const double wx = blend.X + dx;
  const double wy = blend.Y + dy;
  return {VeinField(strong, blend, wx, wy, size), VeinField(faint, blend, wx, wy, size),
          BlendedFbm(blend, dx, dy, 4, 4, 0.5, 32)};
}

// How far in pixels a point lies from the zero line of a field, from the field's value and
// its slope there. Where a field only grazes zero over a wide flat stretch, a vein drawn from
// the value alone would swell into a dark blot; by distance, a vein keeps its width and such a
// stretch stays clear.
double LineDistance(double value, double slopeX, double slopeY) {
  return std::fabs(value) / std::max(std::hypot(slopeX, slopeY), 1e-4);
}

// A line's darkness at a distance from it: 1 on the line, falling off over about Width pixels.
double LineWeight(double distance, double width) { return std::exp(-distance / width); }

TVec3 StoneAt(const TTileCorners& tile, double x, double y, double size, const TStoneColours& c) {
  constexpr double step = 0.5;
  const TBlend blend = BlendAt(tile, x, y, size);
  const TVeinFields here = VeinFieldsAt(blend, size);
  const TVeinFields right = VeinFieldsAt(BlendAt(tile, x + step, y, size), size);
  const TVeinFields below = VeinFieldsAt(BlendAt(tile, x, y + step, size), size);
  auto distance = [&](double TVeinFields::*field) {
    return LineDistance(here.*field, (right.*field - here.*field) / step, (below.*field - here.*field) / step);
  };
  const double strong = distance(&TVeinFields::Strong);
  const double faint = distance(&TVeinFields::Faint);
  const double fine = distance(&TVeinFields::Fine);

  // Clouds no larger than the veins' bends and of little contrast.
  double clouds = 0.5 + 0.5 * BlendedFbm(blend, 0, 0, 3, 4, 0.6, 21);
  double cream = SmoothStep(0.05, 0.6, BlendedFbm(blend, 50, 0, 2, 3, 0.5, 22));
  // Each vein fades in and out along its course, and only a few stretches are dark.
  double strongFade = SmoothStep(-0.1, 0.5, BlendedFbm(blend, 0, 0, 2, 3, 0.5, 33));
  double faintFade = SmoothStep(-0.3, 0.5, BlendedFbm(blend, 0, 0, 2, 3, 0.5, 36));
  double fineFade = SmoothStep(0.0, 0.5, BlendedFbm(blend, 0, 0, 3, 2, 0.5, 34));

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

TTileCorners CornersOf(int index) {
  return {index & 1, (index >> 1) & 1, (index >> 2) & 1, (index >> 3) & 1, index};
}

}  // namespace

TArtImage MakeMarbleTiles(int tileSize) {
  TArtImage tiles(MarbleTilesAcross * tileSize, MarbleTilesAcross * tileSize);
  TStoneColours colours;
  for (int index = 0; index < MarbleTileCount; ++index) {
    const TTileCorners corners = CornersOf(index);
    const int left = (index % MarbleTilesAcross) * tileSize;
    const int top = (index / MarbleTilesAcross) * tileSize;
    for (int y = 0; y < tileSize; ++y) {
      for (int x = 0; x < tileSize; ++x) {
        TVec3 stone = StoneAt(corners, x + 0.5, y + 0.5, tileSize, colours);
        // Fine crystal grain, hashed from the pixel's place in the whole set so that no two
        // tiles share it.
        double grain = 1 + 0.02 * (HashUnit(uint32_t(left + x), uint32_t(top + y), 41) - 0.5);
        tiles.At(left + x, top + y) = ToRgb8(stone * grain);
      }
    }
  }
  return tiles;
}

TArtImage LayMarble(const TArtImage& tiles, int width, int height, uint32_t seed) {
  const int size = tiles.Width / MarbleTilesAcross;
  auto corner = [&](int column, int row) { return int(HashInts(uint32_t(column), uint32_t(row), seed) & 1U); };
  TArtImage out(width, height);
  for (int y = 0; y < height; ++y) {
    const int row = y / size;
    for (int x = 0; x < width; ++x) {
      const int column = x / size;
      const int index = MarbleTileIndex(corner(column, row), corner(column + 1, row), corner(column, row + 1),
                                        corner(column + 1, row + 1));
      out.At(x, y) = tiles.At((index % MarbleTilesAcross) * size + x % size,
                              (index / MarbleTilesAcross) * size + y % size);
    }
  }
  return out;
}
