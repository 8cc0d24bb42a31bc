#include "app/MarbleTiles.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RasterOps.h"

namespace {

// A well-mixed 32-bit hash: neighbouring grid points must get unrelated colours, or the
// tiles would fall into rows and columns of their own.
uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

int32_t CornerColour(int32_t Column, int32_t Row, uint32_t Seed) {
  return int32_t(Mix(uint32_t(Column) ^ Mix(uint32_t(Row) ^ Mix(Seed + 0x9e3779b9U))) & 1U);
}

}  // namespace

int32_t MarbleTileAt(int32_t Column, int32_t Row, uint32_t Seed) {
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
