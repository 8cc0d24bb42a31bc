#pragma once
// The cell a face gets at a pixel size, worked out the same way whichever system renders the
// glyphs, so that a label has the same height everywhere the same face is installed.
// Internal to the graphics layer.

#include <cstdint>

// A face's vertical design metrics in its own units.
struct TFaceUnits {
  double UnitsPerEm = 1;
  double Ascent = 0;   // above the baseline: the face's Windows ascent where it has one
  double Descent = 0;  // below the baseline, positive
  double LineGap = 0;  // the space the face asks for between lines
};

struct TCellMetrics {
  int32_t Height = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
};

// The em size for a font height: negative heights are the character height itself; positive
// ones are the whole cell, so the em is scaled down by the face's cell ratio; 0 is the
// interface's usual 11 pixels.
int32_t EmForHeight(int32_t height, const TFaceUnits& face);

// The cell is what the classic renderer reported, the rounded-up extent of the face, plus
// its line gap: with it, labels come out at the heights the screen layout was drawn for.
TCellMetrics CellFor(const TFaceUnits& face, int32_t emPixels);
