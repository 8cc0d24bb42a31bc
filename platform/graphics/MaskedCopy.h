#pragma once
// The masked copy behind every transparent draw: where the mask is black, the image's pixel;
// elsewhere the destination stays as it is. The mask is read through its run list, the
// opaque (black) runs of each row, made once and kept by whoever owns the mask, so a draw
// touches only the opaque pixels and never looks at the transparent ones.

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/StaleRows.h"

class TMaskRuns {
 public:
  // Columns [Left, Right) of one row whose mask bytes are all black.
  struct TRun {
    int32_t Left;
    int32_t Right;
  };

  // Brings the runs up to date with Mask, a pf1bit bitmap; only the rows Mask changed since
  // the last call (or those given to Invalidate) are read again. A mask byte is white (0xFF)
  // or black (0x00); any other byte, which no drawing operation writes, counts as black.
  void Refresh(const TBitmap& Mask);
  // Rows of Area are read again at the next Refresh.
  void Invalidate(const TRect& Area) { Stale_.Invalidate(Area); }

  // The size of the mask at the last Refresh.
  int32_t Width() const { return Width_; }
  int32_t Height() const { return int32_t(Rows_.size()); }
  // The black runs of row Y (0 <= Y < Height), left to right.
  const std::vector<TRun>& Row(int32_t Y) const { return Rows_[size_t(Y)]; }
  // Whether rows [Top, Bottom) hold only 0x00 and 0xFF bytes, so that the raster copies,
  // which read other bytes their own ways, give the same pixels as the masked copy.
  bool TwoLevel(int32_t Top, int32_t Bottom) const;

 private:
  void ReadRows(const TBitmap& Mask, int32_t Top, int32_t Bottom);

  TStaleRows Stale_;
  int32_t Width_ = 0;
  std::vector<std::vector<TRun>> Rows_;
  std::vector<uint8_t> OtherBytes_;  // per row: 1 when a byte is neither 0x00 nor 0xFF
  int32_t OtherRows_ = 0;            // rows with such bytes
};

// Whether MaskedCopy draws Image onto Dest: a pf32bit Dest with a pf8bit, pf24bit or pf32bit
// Image, or both pf8bit. Image must not be Dest.
bool MaskedCopyHandles(const TBitmap& Dest, const TBitmap& Image);

// Copies the part Source of Image (a rectangle lying inside Image and inside the mask Runs
// were made from, in the same coordinates) with its top-left at (X, Y) of Dest, only inside
// Clip (which lies inside Dest): where the mask is black, Image's pixel in Dest's format, as
// a plain copy converts it (a colour table entry, or the nearest entry of Dest's table);
// elsewhere Dest's pixel stays, all four bytes of it. Returns the part of Dest the copy
// covered, for the caller's change notice; Dest itself is not told.
TRect MaskedCopy(TBitmap& Dest, int32_t X, int32_t Y, const TRect& Clip, const TBitmap& Image,
                 const TRect& Source, const TMaskRuns& Runs);
