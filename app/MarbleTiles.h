#pragma once
// The marble of the saver's board, laid from a set of 16 stone tiles so that it never repeats
// with a period the eye could find, on any screen.
//
// Every point of the tile grid has one of two colours, and each tile of the set is known by
// the colours of its four corners: an edge's stone depends only on the colours of its ends and
// a corner's only on its own, so tiles laid by their corners' colours meet without a seam.
// The set is one picture, four tiles across and four down; the tile whose north-west,
// north-east, south-west and south-east corners have colours NW, NE, SW, SE (0 or 1) is number
// NW + 2 NE + 4 SW + 8 SE, at column (number % 4) and row (number / 4). artgen draws the set
// in that order.

#include <cstdint>

class TBitmap;
class TCanvas;

inline constexpr int32_t kMarbleTilesAcross = 4;

// The tile of the set that lies at Column, Row of the grid for Seed.
int32_t MarbleTileAt(int32_t Column, int32_t Row, uint32_t Seed);

// Covers Width x Height pixels of Canvas from its top-left corner with stone laid from Tiles,
// cut off at the right and bottom. The same seed lays the same stone; a picture whose sides
// are not 4 tiles of at least one pixel lays nothing.
void LayMarbleTiles(TCanvas& Canvas, int32_t Width, int32_t Height, TBitmap& Tiles, uint32_t Seed);
