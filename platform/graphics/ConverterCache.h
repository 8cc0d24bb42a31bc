#pragma once
// Converters from a palette or monochrome source kept for the next copy from that source.
// Making one fills a 256-entry table (for an 8-bit destination, 256 nearest-colour searches):
// a sprite or a rule line drawn at every tick would otherwise make the same table at every
// draw. Internal to the graphics layer.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RowConvert.h"

class TConverterCache {
 public:
  // The converter MakeConverter(Source, Dest, SourceBk, DestBk, DestText) gives, made only
  // when no kept one matches. A kept converter matches while its source is the same bitmap
  // with the same colour table and the destination has the same format (and, for an 8-bit
  // destination, the same table); a change of the source's table makes it unused, and it is
  // replaced in turn. Valid until the next Get.
  const Converter& Get(const TBitmap& Source, const TBitmap& Dest, TColor SourceBk, TColor DestBk,
                       TColor DestText);

 private:
  struct TEntry {
    uint64_t Source = 0;  // no bitmap has identity 0
    std::vector<uint32_t> SourceTable;
    TPixelFormat SourceFormat = pf32bit;
    TPixelFormat DestFormat = pf32bit;
    std::vector<uint32_t> DestTable;
    uint32_t Colours[3] = {};  // the source's background, the destination's background and text
    std::unique_ptr<Converter> Made;
  };
  static constexpr size_t kEntries = 4;

  bool Matches(const TEntry& Entry, const TBitmap& Source, const TBitmap& Dest,
               const uint32_t (&Colours)[3]) const;

  std::array<TEntry, kEntries> Entries_;
  size_t Next_ = 0;     // the entry replaced next
  Converter Unkept_;    // for sources whose converter has no table worth keeping
};
