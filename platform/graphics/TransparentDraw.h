#pragma once
// The transparent draw: an image shown through a monochrome mask, black where the image
// shows. It is defined by raster copies (the mask ANDed onto the canvas, then the image ORed
// on), and it draws those pixels the cheapest way it can: one copy of the mask's opaque runs
// where the copies amount to that (the image at its own size, mirrored or not, onto a canvas
// of a format it converts to, with a two-level mask and the canvas's colours white and black),
// the raster copies themselves otherwise (scaled draws, other formats, masks with grey bytes).
//
// Whoever owns an image and its mask keeps one of these beside them: it holds what the runs
// need between draws (the mask's run list, the image in the device format, which rows have
// colour under the mask, the palette converter), each brought up to date only where the
// bitmaps reported a change.

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ConvertedCopy.h"
#include "platform/graphics/ConverterCache.h"
#include "platform/graphics/MaskedCopy.h"
#include "platform/graphics/StaleRows.h"

class TCanvas;

// What becomes of the canvas where the mask is white.
enum class TMaskClear {
  // The canvas stays: the image is cut out along the mask before it is ORed on.
  KeepCanvas,
  // The image is ORed on there too, as the two-copy draw does: an image kept black under its
  // white mask pixels shows nothing there, one drawn into afterwards shows its colour.
  OrImage,
};

class TTransparentDraw {
 public:
  // Draws the part Source of Image through Mask onto Canvas, into the rectangle X, Y, Width,
  // Height as StretchBlt places it (a negative Width or Height mirrors along that axis; a size
  // other than Source's scales, nearest pixel). The mask's part has Source's size with its
  // top-left at (MaskX, MaskY); for OrImage it must be Source itself (image and mask of one
  // size, in the same coordinates). The mask meets the canvas through the canvas's background
  // and text colours, as in any copy of a monochrome bitmap. Only the canvas's clip is
  // touched, and the canvas hears of the area drawn; its settings stay as they are.
  //
  // Where Source reaches past Image, the mask's black pixels there turn the canvas black (the
  // AND has nothing to OR onto it); a scaled or mirrored draw of such a part draws nothing.
  void Draw(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Width, int32_t Height, TBitmap& Image,
            const TRect& Source, TBitmap& Mask, int32_t MaskX, int32_t MaskY, TMaskClear Clear);

 private:
  // The draw as one copy of the mask's runs; false, drawing nothing, where that would not
  // give the raster copies' pixels.
  bool DrawRuns(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Width, int32_t Height, TBitmap& Image,
                const TRect& Source, TBitmap& Mask, int32_t MaskX, int32_t MaskY, TMaskClear Clear);
  void DrawWithCopies(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                      TBitmap& Image, const TRect& Source, TBitmap& Mask, int32_t MaskX, int32_t MaskY,
                      TMaskClear Clear);
  // Brings the device-format image and the rows with colour under white mask pixels up to date.
  void RefreshColoured(TBitmap& Image, const TBitmap& Mask);
  void CheckRows(const TBitmap& Mask, int32_t Top, int32_t Bottom);

  TMaskRuns Runs_;
  TConverterCache Converters_;
  TConvertedCopy DeviceImage_;
  const TBitmap* Device_ = nullptr;  // DeviceImage_'s pixels, or the image itself
  // Per image row: 1 when a white mask pixel has a colour in the image, so that the OR of
  // the image shows it on the canvas; and how many rows above each row are, so that a draw
  // asks in one step.
  std::vector<uint8_t> Coloured_;
  std::vector<int32_t> ColouredAbove_;
  TStaleRows CheckedImage_, CheckedMask_;
};
