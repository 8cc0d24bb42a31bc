#pragma once
// Source rows converted to the destination's pixel format, as the copies need them.
// Internal to the graphics layer.

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

// How a source row becomes a row in the destination's format.
enum class Conversion {
  Direct,         // same format (and same table): the source bytes as they are
  ByteLookup,     // 1/8 -> 1/8 through a 256-entry byte table
  WordLookup,     // 1/8 -> 32 through a 256-entry pixel table
  TripleLookup,   // 1/8 -> 24 through a 256-entry pixel table
  ColorToMono,    // 24/32 -> 1: white where equal to the source's background colour
  ColorToColor,   // 24/32 -> 24/32/8: through the pixel value
};

struct Converter {
  Conversion Kind = Conversion::Direct;
  TPixelFormat SourceFormat = pf32bit;
  TPixelFormat DestFormat = pf32bit;
  uint8_t Bytes[256] = {};
  uint32_t Words[256] = {};
  uint32_t SourceBk = 0;
  const TBitmap* Dest = nullptr;
};

// Chooses the conversion from src's format to dst's, with its tables, once per copy.
// SourceBk: the source's background colour; DestBk, DestText: the destination's colours.
Converter MakeConverter(const TBitmap& src, const TBitmap& dst, TColor sourceBk, TColor destBk,
                        TColor destText);

// The source row for n destination pixels in the destination's format: either a pointer
// into row itself (same format, unmapped) or out filled. Columns maps each destination
// pixel to its source column; nullptr means the columns x0, x0 + 1, ...
const uint8_t* ConvertRow(const Converter& c, const uint8_t* row, int32_t x0,
                          const int32_t* columns, int32_t n, uint8_t* out);
