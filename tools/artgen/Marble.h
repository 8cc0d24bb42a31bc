#pragma once
// The polished stone that covers the whole saver screen: a set of edge-matched tiles that the
// saver lays side by side in an order of its own choosing, so the stone never repeats with a
// period the eye could find.

#include "tools/artgen/Image.h"

// Every tile corner has one of two colours; a tile is known by the colours of its four
// corners, and the set holds all 16. Tiles laid on a grid whose every point has a colour fit
// wherever they meet: an edge's stone depends only on the colours of its two ends and a
// corner's only on its own, so the stone runs on across every seam without a break. (With
// colours on the edges instead, every tile corner on the screen would show the same stone.)
constexpr int MarbleCornerColours = 2;
constexpr int MarbleTileCount = 16;
constexpr int MarbleTilesAcross = 4;

// The tile whose north-west, north-east, south-west and south-east corners have these
// colours (0 or 1) lies at column (index % 4), row (index / 4) of the set,
// index = NW + 2 NE + 4 SW + 8 SE. The saver keeps to the same order.
constexpr int MarbleTileIndex(int northWest, int northEast, int southWest, int southEast) {
  return northWest + 2 * northEast + 4 * southWest + 8 * southEast;
}

// The whole set of tiles, tileSize pixels square each, four across and four down.
TArtImage MakeMarbleTiles(int tileSize);

// A width x height stretch of stone laid from the set as the saver lays it for a screen: the
// colour of every grid point drawn from a hash of its place and the seed.
TArtImage LayMarble(const TArtImage& tiles, int width, int height, uint32_t seed);
