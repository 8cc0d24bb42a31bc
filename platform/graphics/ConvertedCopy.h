#pragma once
// A source bitmap's pixels kept converted to the device format (pf32bit). Copying a palette
// picture onto the screen converts every pixel every time; whoever owns the picture keeps
// one of these beside it and copies rows from it instead. A row is converted when it is first
// asked for and again only after it changed, so a screen-sized picture used a small area at
// a time is converted, and takes memory, only where it is used.

#include <cstdint>
#include <memory>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/StaleRows.h"

class TConvertedCopy {
 public:
  // Whether a source is kept converted: pf8bit and pf24bit ones. Device-format sources are
  // used as they are; monochrome ones convert through the colours of the canvas they are
  // drawn on, so they are always drawn straight from the source.
  static bool Converts(const TBitmap& Source);

  // Source's pixels in the device format, up to date: the kept copy when Source converts,
  // Source itself otherwise. Every pixel is the one a plain copy of Source onto a pf32bit
  // canvas gives. The copy is the caller's to read, not to change.
  TBitmap& Pixels(TBitmap& Source) { return Pixels(Source, 0, Source.Height()); }
  // The same, up to date in rows Top to Bottom only; the other rows of the copy hold
  // anything.
  TBitmap& Pixels(TBitmap& Source, int32_t Top, int32_t Bottom);

  // Gives the copy's memory back; the next Pixels converts the rows it asks for afresh.
  void Release();

 private:
  void ConvertRows(const TBitmap& Source, int32_t Top, int32_t Bottom);

  std::unique_ptr<TBitmap> Copy_;  // none until a source converts
  TStaleRows Rows_;                // which rows of the copy no longer match the source
};
