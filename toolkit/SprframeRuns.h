#pragma once
// A frame prepared for the transparent draw onto a device-format (pf32bit) canvas. The two
// raster copies of that draw (mask with SRCAND, image with SRCPAINT) leave a canvas pixel as
// it was where the mask is white and the image black, and make it the image pixel where the
// mask is black: so each row is kept as runs of pixels to copy, with the image already in
// the device format, and everything between the runs is skipped. The runs are made once
// and made again only after the strips change.

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

class TFrameRuns {
 public:
  // Whether a draw from strips of these formats onto Target can use the runs.
  static bool Handles(const TBitmap& Image, const TBitmap& Mask, const TBitmap& Target);

  // Brings the runs up to date for Source, a rectangle lying inside both strips (as the draw
  // clips it).
  void Refresh(const TBitmap& Image, const TBitmap& Mask, const TRect& Source);

  // Draws with the top-left of Source at (X, Y) of Target, only inside Clip, which lies
  // inside Target. Pixels come out as the two raster copies give them. The caller tells
  // Target of the change (its canvas's damage notice), which marks the rows changed.
  void Draw(TBitmap& Target, int32_t X, int32_t Y, const TRect& Clip) const;

 private:
  // Pixels to copy; any other mask byte than 0x00 or 0xFF (never one a mask is built with)
  // goes through the raster copies' own formula instead, d = (d AND keep) OR image.
  struct TRun {
    int32_t Start;  // column within Source
    int32_t Length;
    bool Copy;
    size_t Keep;    // where the run's AND values start in Keep_, when it is no copy
  };
  void Build(const TBitmap& Image, const TBitmap& Mask);
  void AddRow(const uint32_t* Image, const uint8_t* Mask);

  TRect Source_{};
  uint64_t ImageIdentity_ = 0, ImageCount_ = 0;
  uint64_t MaskIdentity_ = 0, MaskCount_ = 0;
  int32_t Width_ = 0;
  std::vector<uint32_t> Pixels_;  // Source's image pixels in the device format, row by row
  std::vector<uint32_t> Keep_;    // the AND values of the runs that are no copies
  std::vector<TRun> Runs_;
  std::vector<size_t> RowRuns_;   // the first run of each row, and the end of the last
};
