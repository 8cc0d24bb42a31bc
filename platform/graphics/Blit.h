#pragma once
// The one copy routine behind BitBlt, StretchBlt and the canvas's copies. Internal to the
// graphics layer.

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/graphics/RasterOps.h"

class TBitmap;
class TCanvas;

// Copies (XSrc, YSrc, WidthSrc, HeightSrc) of Source onto (X, Y, Width, Height) of Dest's
// bitmap within Dest's clip; negative sizes mirror. SourceBk is the source's background
// colour (colour to monochrome). Source may be nullptr when Rop reads none.
void BlitBitmap(TCanvas& Dest, int64_t X, int64_t Y, int64_t Width, int64_t Height,
                const TBitmap* Source, TColor SourceBk, int64_t XSrc, int64_t YSrc,
                int64_t WidthSrc, int64_t HeightSrc, TRasterOp Rop);
