#pragma once
// Rectangle copies between canvases with the bitwise raster operations of the classic
// Windows drawing interface.
//
// How formats meet: colour to monochrome makes white every source pixel equal to the
// source canvas's BkColor and black every other; monochrome to colour makes white pixels
// the destination canvas's BkColor and black pixels its TextColor. Between two pf8bit
// bitmaps with equal colour tables the operation works on the indices. Otherwise the
// source is first converted to the destination's format (a colour written into a pf8bit
// bitmap becomes the nearest table entry), then combined bit by bit.

#include <cstdint>

class TCanvas;

// The values are the classic raster operation codes, so stored copy modes read as-is.
enum TRasterOp : uint32_t {
  BLACKNESS = 0x00000042u,  // D := 0
  DSTINVERT = 0x00550009u,  // D := not D
  SRCINVERT = 0x00660046u,  // D := D xor S
  SRCAND = 0x008800C6u,     // D := D and S
  SRCCOPY = 0x00CC0020u,    // D := S
  SRCPAINT = 0x00EE0086u,   // D := D or S
  WHITENESS = 0x00FF0062u,  // D := 1
};

// A canvas's copy mode is one of the raster operations.
using TCopyMode = TRasterOp;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

// True for BLACKNESS, WHITENESS and DSTINVERT, which read no source.
constexpr bool RopNeedsSource(TRasterOp rop) {
  return rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT;
}

// Copies Width x Height pixels of Source at (XSrc, YSrc) onto Dest at (X, Y). Only pixels
// inside Dest's clip rectangle and inside both bitmaps are touched. Source may be nullptr
// for the operations that read no source, and may be Dest itself (overlap allowed).
void BitBlt(TCanvas& Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height,
            const TCanvas* Source, int32_t XSrc, int32_t YSrc, TRasterOp Rop);

// Scales the source rectangle onto the destination rectangle, nearest pixel. A negative
// Width or Height (on either side) mirrors along that axis: the pixels drawn are the same
// as for the positive size starting at X + Width (or Y + Height), in reverse order.
void StretchBlt(TCanvas& Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                const TCanvas* Source, int32_t XSrc, int32_t YSrc, int32_t WidthSrc,
                int32_t HeightSrc, TRasterOp Rop);
