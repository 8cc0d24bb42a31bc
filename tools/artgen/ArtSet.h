#pragma once
// Every picture of the saver, rendered in full colour before it is reduced to the palette.

#include <array>
#include <vector>

#include "tools/artgen/Image.h"

struct TArtSet {
  TArtImage Marble;                 // the set of 16 stone tiles (Marble.h)
  std::vector<TArtImage> Logo;      // 24 frames, one turn
  std::array<TArtImage, 3> Hammer;  // raised, half-way, striking
  TArtImage About;                  // the still medallion of the about dialog
  TArtImage Icon;
};

constexpr int MarbleTileSize = 192;
// The sprite box's stored picture, a little of the stone laid from the tiles.
constexpr int BackgroundSize = 256;
constexpr int LogoFrames = 24;
constexpr int LogoWidth = 66;
constexpr int LogoHeight = 55;
constexpr int AboutWidth = 76;
constexpr int AboutHeight = 88;
constexpr int IconSize = 32;

// The average colour of the marble: sprite outlines are smoothed against it.
TRgb8 AverageColour(const TArtImage& image);

TArtSet RenderArtSet();
