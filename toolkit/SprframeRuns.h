#pragma once
// What a frame list keeps for the transparent draw of its frames onto a device-format
// canvas: the mask strip's run list and the image strip in the device format. The draw is
// then one masked copy of the frame's opaque runs. Both are brought up to date only for the
// strip rows that changed.
//
// The transparent draw is defined as two raster copies (mask with SRCAND, image with
// SRCPAINT). They give the masked copy's pixels wherever the mask holds only black and white
// and the image is black under every white mask pixel, as the list's masking leaves the
// strips. Rows where the image has colour under a white mask pixel (someone drew into the
// strip, or the frame was made that way) get the image ORed on after the masked copy, as the
// image copy does; rows where the mask holds other bytes are drawn by the two copies.

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ConvertedCopy.h"
#include "platform/graphics/MaskedCopy.h"
#include "platform/graphics/StaleRows.h"

class TFrameRuns {
 public:
  // Whether a draw from strips of these formats onto Target can use the runs.
  static bool Handles(const TBitmap& Image, const TBitmap& Mask, const TBitmap& Target);

  // Brings everything up to date with the strips, which Handles accepted.
  void Refresh(TBitmap& Image, const TBitmap& Mask);
  // Only the run list of Mask, for draws that read the image strip themselves.
  const TMaskRuns& MaskRuns(const TBitmap& Mask);

  // Whether the strips' rows [Top, Bottom) draw the same through Draw as through the two
  // raster copies (as of the last Refresh): the mask holds only black and white there.
  bool MatchesRasterCopies(int32_t Top, int32_t Bottom) const;

  // Draws the part Source of the strips with its top-left at (X, Y) of Target, only inside
  // Clip, which lies inside Target. Returns the area drawn, for the caller's change notice.
  TRect Draw(TBitmap& Target, int32_t X, int32_t Y, const TRect& Clip, const TRect& Source) const;

 private:
  void CheckRows(const TBitmap& Mask, int32_t Top, int32_t Bottom);

  TMaskRuns Runs_;
  TConvertedCopy DeviceImage_;
  const TBitmap* Device_ = nullptr;  // DeviceImage_'s pixels, or the image strip itself
  // Per strip row: 1 when a white mask pixel has a colour in the image, so that the raster
  // copies would show it ORed onto the canvas; and how many rows above each row are, so that
  // a draw asks in one step.
  std::vector<uint8_t> Coloured_;
  std::vector<int32_t> ColouredAbove_;
  TStaleRows CheckedImage_, CheckedMask_;
};
