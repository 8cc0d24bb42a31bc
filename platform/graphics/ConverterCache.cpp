#include "platform/graphics/ConverterCache.h"

#include <algorithm>

namespace {

bool PaletteLike(TPixelFormat format) { return format == pf1bit || format == pf8bit; }

}  // namespace

bool TConverterCache::Matches(const TEntry& Entry, const TBitmap& Source, const TBitmap& Dest,
                              const uint32_t (&Colours)[3]) const {
  if (Entry.Source != Source.Identity() || Entry.SourceFormat != Source.PixelFormat() ||
      Entry.DestFormat != Dest.PixelFormat() || !std::equal(Colours, Colours + 3, Entry.Colours)) {
    return false;
  }
  if (Entry.SourceTable != Source.ColorTable()) return false;
  return Dest.PixelFormat() != pf8bit || Entry.DestTable == Dest.ColorTable();
}

const Converter& TConverterCache::Get(const TBitmap& Source, const TBitmap& Dest, TColor SourceBk,
                                      TColor DestBk, TColor DestText) {
  // Converters from colour sources have no tables: made afresh, they cost nothing to speak of.
  if (!PaletteLike(Source.PixelFormat())) {
    Unkept_ = MakeConverter(Source, Dest, SourceBk, DestBk, DestText);
    return Unkept_;
  }
  const uint32_t colours[3] = {ColorToPixel(SourceBk), ColorToPixel(DestBk), ColorToPixel(DestText)};
  for (TEntry& entry : Entries_) {
    if (entry.Made && Matches(entry, Source, Dest, colours)) {
      // Only the colour conversions read the destination, and those are never kept; the
      // pointer is set anyway so that the converter describes this copy.
      entry.Made->Dest = &Dest;
      return *entry.Made;
    }
  }
  TEntry& entry = Entries_[Next_];
  Next_ = (Next_ + 1) % kEntries;
  if (!entry.Made) entry.Made = std::make_unique<Converter>();
  *entry.Made = MakeConverter(Source, Dest, SourceBk, DestBk, DestText);
  entry.Source = Source.Identity();
  entry.SourceFormat = Source.PixelFormat();
  entry.SourceTable = Source.ColorTable();
  entry.DestFormat = Dest.PixelFormat();
  if (Dest.PixelFormat() == pf8bit) {
    entry.DestTable = Dest.ColorTable();
  } else {
    entry.DestTable.clear();
  }
  std::copy(colours, colours + 3, entry.Colours);
  return *entry.Made;
}
