#pragma once
// The pixel work behind a frame's mask: marking the transparent colour in the mask strip,
// blackening the marked pixels of the image strip and giving them their colour back. Every
// routine works on a rectangle that the caller has clipped to both strips (ClipToStrips),
// one plain loop per row, with the pixel format decided once per call.

#include "platform/core/Types.h"

class TBitmap;

// The part of r that lies inside both strips; empty when nothing does.
TRect ClipToStrips(const TRect& r, const TBitmap& image, const TBitmap& mask);

// Within r: mask white where the image pixel has exactly the colour color, black elsewhere.
// A colour with any of the top eight bits set (system colours, clNone) matches no pixel.
void MarkColor(const TBitmap& image, TBitmap& mask, const TRect& r, TColor color);

// Within r: every image pixel whose mask pixel is white becomes black. A palette-based image
// whose table has no black gets it added, or, with a full table, becomes 32-bit.
void BlackenMarked(TBitmap& image, const TBitmap& mask, const TRect& r);

// Within r: every image pixel whose mask pixel is white is ORed with color (a palette-based
// strip takes the table entry nearest to the result).
void OrMarked(TBitmap& image, const TBitmap& mask, const TRect& r, TColor color);
