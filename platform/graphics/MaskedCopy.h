#pragma once
// The masked copy behind every transparent draw: where the mask is black, the image's pixel;
// elsewhere the destination stays as it is. The mask is read through its run list, the
// opaque (black) runs of each row, made once and kept by whoever owns the mask, so a draw
// touches only the opaque pixels and never looks at the transparent ones.

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RowConvert.h"
#include "platform/graphics/StaleRows.h"

class TMaskRuns {
 public:
  // Columns [Left, Right) of one row whose mask bytes are all black.
  struct TRun {
    int32_t Left;
    int32_t Right;
  };

  // Brings the runs up to date with Mask, a pf1bit bitmap, reading again only the rows it
  // reported changed since the last call (all of them for another bitmap or size). A mask
  // byte is white (0xFF) or black (0x00); any other byte, which no drawing operation
  // writes, counts as black.
  void Refresh(const TBitmap& Mask);

  // The size of the mask at the last Refresh.
  int32_t Width() const { return Width_; }
  int32_t Height() const { return int32_t(RowStarts_.size()) - 1; }
  // The black runs of row Y (0 <= Y < Height), left to right: [RowBegin, RowEnd).
  const TRun* RowBegin(int32_t Y) const { return Runs_.data() + RowStarts_[size_t(Y)]; }
  const TRun* RowEnd(int32_t Y) const { return Runs_.data() + RowStarts_[size_t(Y) + 1]; }
  // Whether rows [Top, Bottom) (0 <= Top <= Bottom <= Height) hold only 0x00 and 0xFF
  // bytes, so that the raster copies, which read other bytes their own ways, give the same
  // pixels as the masked copy.
  bool TwoLevel(int32_t Top, int32_t Bottom) const;

 private:
  static bool ScanRow(const uint8_t* Row, int32_t Width, std::vector<TRun>& Runs);
  void Read(const TBitmap& Mask);
  void ReadRows(const TBitmap& Mask, int32_t Top, int32_t Bottom);

  TStaleRows Stale_;
  int32_t Width_ = 0;
  // All rows' runs one after another, so a draw walks one array: row y's are
  // [RowStarts_[y], RowStarts_[y + 1]). When a mask changes only the rows it reports
  // changed are read again.
  std::vector<TRun> Runs_;
  std::vector<uint32_t> RowStarts_{0};
  // For each row, how many rows above it hold a byte that is neither 0x00 nor 0xFF.
  std::vector<int32_t> OtherAbove_{0};
  // The rows being read again, kept to allocate nothing at the next change.
  std::vector<TRun> Band_;
  std::vector<uint32_t> BandEnds_;
  std::vector<bool> BandOther_;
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

// Where the general masked copy puts the part: its top-left at (X, Y) of Dest, the part's
// top-left at (MaskX, MaskY) of the mask, and the part mirrored along the axes asked for
// (the part keeps its place; its pixels go in reverse order, as a mirrored stretch gives them).
struct TMaskedPlace {
  int32_t X, Y;
  int32_t MaskX, MaskY;
  bool MirrorX, MirrorY;
};

// The same copy for an image and a mask in coordinates of their own, mirrored or not. Source
// lies inside Image, and its place in the mask inside the mask Runs were made from. A pf8bit
// Image needs Palette, the converter of a plain copy of Image onto Dest (whoever draws the
// image often keeps it); other images ignore it.
TRect MaskedCopy(TBitmap& Dest, const TMaskedPlace& Place, const TRect& Clip, const TBitmap& Image,
                 const TRect& Source, const TMaskRuns& Runs, const Converter* Palette);

// ORs onto pf32bit Dest, placed as above, the whole of every row of the part Source of pf32bit
// Image whose flag in Rows (indexed by Image row) is set. Returns the part of Dest written.
TRect OrRows(TBitmap& Dest, const TMaskedPlace& Place, const TRect& Clip, const TBitmap& Image,
             const TRect& Source, const uint8_t* Rows);
