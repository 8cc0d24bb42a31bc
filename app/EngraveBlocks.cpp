/*
 * Tests, blackens and searches 13-by-13 blocks of a cover bitmap. BlockInside clips a block to the
 * cover, IsBlockEngraved scans the clipped rows for white, and StrikeBlock fills them with the
 * format's black. FindBlockToEngrave steps DX, DY column by column until IsBlockEngraved reports a
 * block unfinished.
 */
#include "app/EngraveBlocks.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

namespace {

// The block centred at CX, CY within the cover; empty when it lies outside.
bool BlockInside(const TBitmap& Cover, int32_t CX, int32_t CY, TRect& block) {
  // The sums are done in 64 bits so that a centre near the int32 limits cannot overflow; centre 6
  // gives the half-open span 0..13.
  const TRect whole{int32_t(int64_t(CX) - kBlockHalf), int32_t(int64_t(CY) - kBlockHalf),
                    int32_t(int64_t(CX) + kBlockHalf + 1), int32_t(int64_t(CY) + kBlockHalf + 1)};
  return IntersectRect(block, whole, Cover.BoundsRect());
}

bool RowHasWhite(const TBitmap& Cover, int32_t y, int32_t left, int32_t right) {
  if (Cover.PixelFormat() == pf1bit) {
    const uint8_t* row = Cover.ScanLine(y);
    return std::find(row + left, row + right, uint8_t(0xFF)) != row + right;
  }
  for (int32_t x = left; x < right; ++x) {
    if (Cover.PixelColor(x, y) == clWhite) return true;
  }
  return false;
}

}  // namespace

bool IsBlockEngraved(const TBitmap& Cover, int32_t DX, int32_t DY) {
  TRect block;
  // A block wholly outside the cover counts as finished, so FindBlockToEngrave simply steps past
  // it.
  if (!BlockInside(Cover, DX, DY, block)) return true;
  for (int32_t y = block.Top; y < block.Bottom; ++y) {
    if (RowHasWhite(Cover, y, block.Left, block.Right)) return false;
  }
  return true;
}

void StrikeBlock(TBitmap& Cover, int32_t CX, int32_t CY) {
  TRect block;
  if (!BlockInside(Cover, CX, CY, block)) return;
  const TPixelFormat format = Cover.PixelFormat();
  const int32_t bytes = TBitmap::BytesPerPixel(format);
  // Black is all zero bytes in every format but a palette's, where it is the nearest entry.
  const uint8_t black = format == pf8bit ? Cover.NearestIndex(clBlack) : uint8_t(0);
  for (int32_t y = block.Top; y < block.Bottom; ++y) {
    std::memset(Cover.WritableScanLine(y) + size_t(block.Left) * size_t(bytes), black,
                size_t(block.Right - block.Left) * size_t(bytes));
  }
  Cover.Changed(block);
}

bool FindBlockToEngrave(const TBitmap& Cover, int32_t& DX, int32_t& DY) {
  for (;;) {
    if (!IsBlockEngraved(Cover, DX, DY)) return true;
    DY += kBlockStep;
    // The column goes on while the block's top row, DY - 6, is above the cover's bottom: with
    // height 20, centre 19 (top 13) is tested and centre 32 (top 26) moves to the next column.
    if (DY - kBlockHalf < Cover.Height()) continue;
    DX += kBlockStep;
    if (DX >= Cover.Width()) return false;
    DY = kColumnStartY;
  }
}
