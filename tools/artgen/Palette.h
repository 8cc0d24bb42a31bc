#pragma once
// The scene palette: one 256-colour table shared by every scene bitmap, so that raster
// operations between them, which work on indices, give the right colours.
//
// Layout:
//   0          black (raster operations rely on it being all bits clear)
//   1          clRed (255, 0, 0), the titles
//   2          RGB(215, 0, 0), the rule line
//   3          clBlue (0, 0, 255), the titles and the sprites' transparent colour
//   4 .. 99    the marble
//   100 .. 183 the medallion
//   184 .. 254 the hammer and chisel
//   255        white (all bits set)
// Each art range is sorted from dark to light.

#include <cstdint>
#include <vector>

#include "tools/artgen/Image.h"

struct TPaletteRange {
  int First = 0;
  int Count = 0;
};

namespace ScenePalette {
constexpr int Black = 0;
constexpr int Red = 1;
constexpr int RuleRed = 2;
constexpr int Blue = 3;
constexpr int White = 255;
constexpr TPaletteRange Marble{4, 96};
constexpr TPaletteRange Medallion{100, 84};
constexpr TPaletteRange Hammer{184, 71};
}  // namespace ScenePalette

// `count` representative colours of the opaque pixels of `images` (median cut, then refined
// by k-means), sorted by lightness. Deterministic for the same input.
std::vector<TRgb8> ReduceColours(const std::vector<const TArtImage*>& images, int count);

class TScenePalette {
 public:
  TScenePalette();
  void SetRange(TPaletteRange range, const std::vector<TRgb8>& colours);
  const std::vector<TRgb8>& Colours() const { return Colours_; }

  // Index of the nearest colour, never one of `excluded`.
  uint8_t Nearest(TRgb8 c, const std::vector<int>& excluded) const;

 private:
  std::vector<TRgb8> Colours_;
};

struct TIndexedImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Indices;
};

// Maps every opaque pixel to its nearest allowed palette colour and every transparent one to
// `transparentIndex`, which is never used for an opaque pixel.
TIndexedImage Quantise(const TArtImage& image, const TScenePalette& palette, int transparentIndex,
                       std::vector<int> alsoExcluded = {});
