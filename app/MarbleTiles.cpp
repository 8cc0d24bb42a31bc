/*
 * Lays the marble by giving every grid point a colour from the low bit of a seeded hash, picking
 * for each cell the tile named by its four corner colours, and copying that tile out of the 4x4
 * tile picture.
 */
#include "app/MarbleTiles.h"

#include "platform/core/IntegerHash.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RasterOps.h"

namespace {

int32_t CornerColour(int32_t Column, int32_t Row, uint32_t Seed) {
  return int32_t(HashInts(uint32_t(Column), uint32_t(Row), Seed) & 1U);
}

}  // namespace

int32_t MarbleTileAt(int32_t Column, int32_t Row, uint32_t Seed) {
  // Neighbouring cells share corner points, so they agree on their common edge; corners 1, 0, 1, 1
  // give tile 1 + 4 + 8 = 13, at column 1, row 3.
  return CornerColour(Column, Row, Seed) + 2 * CornerColour(Column + 1, Row, Seed) +
         4 * CornerColour(Column, Row + 1, Seed) + 8 * CornerColour(Column + 1, Row + 1, Seed);
}

void LayMarbleTiles(TCanvas& Canvas, int32_t Width, int32_t Height, TBitmap& Tiles, uint32_t Seed) {
  const int32_t tileWidth = Tiles.Width() / kMarbleTilesAcross;
  const int32_t tileHeight = Tiles.Height() / kMarbleTilesAcross;
  if (tileWidth <= 0 || tileHeight <= 0) return;
  for (int32_t row = 0; row * tileHeight < Height; ++row) {
    for (int32_t column = 0; column * tileWidth < Width; ++column) {
      const int32_t tile = MarbleTileAt(column, row, Seed);
      BitBlt(Canvas, column * tileWidth, row * tileHeight, tileWidth, tileHeight, &Tiles.Canvas(),
             (tile % kMarbleTilesAcross) * tileWidth, (tile / kMarbleTilesAcross) * tileHeight, SRCCOPY);
    }
  }
}
