#pragma once
// A pf32bit picture enlarged by a whole factor, each pixel repeated Scale x Scale times
// (nearest neighbour, nothing blended): how a window shows a picture drawn for a screen
// Scale times smaller.

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

// The pixels of Area (Source's coordinates) go to the rectangle Area * Scale of Dest, cut at
// Dest's and Source's edges. Both bitmaps are pf32bit; Scale is at least 1. Returns the
// rectangle of Dest written (empty when none); Dest's OnChange is not told, the caller
// presents that rectangle itself.
TRect ScaledCopy(const TBitmap& Source, const TRect& Area, TBitmap& Dest, int32_t Scale);
