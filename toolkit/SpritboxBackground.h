#pragma once
// The box's background picture in the device format. Every full repaint and every redrawn
// area starts with a copy of the background; from a palette picture that copy would convert
// each pixel each time, so the box keeps the picture converted once and copies rows from it.
// Only the areas the picture reported changed since (a committed line, a wipe) are converted
// again; the box passes the picture's change notices on through Changed.

#include <cstdint>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

class TDeviceBackground {
 public:
  // Whether a picture is kept converted. Pictures in the device format are used as they are;
  // monochrome ones convert through the colours of the canvas they are drawn on, so they are
  // always drawn straight from the picture.
  static bool Converts(const TBitmap& Picture);

  // Picture's pixels in the device format, up to date: the kept copy when Picture converts,
  // Picture itself otherwise.
  TBitmap& Pixels(TBitmap& Picture);
  // Area of the picture changed: the copy is stale there.
  void Changed(const TRect& Area) { Stale_.Add(Area); }

  // Gives the copy's memory back; the next Pixels converts the whole picture again.
  void Release();

 private:
  void Convert(const TBitmap& Picture, const TRect& Area);

  std::unique_ptr<TBitmap> Copy_;  // pf32bit; none until a picture converts
  uint64_t Identity_ = 0;  // of the picture the copy was made from
  TRegion Stale_;          // changed in the picture since the copy was last brought up to date
};
