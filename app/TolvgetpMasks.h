#pragma once
// Masks for the engraving: a monochrome mask of one colour of a bitmap, inversion in place,
// and the background cut out along a mask.

#include <cstdint>

#include "platform/core/Types.h"

class TBitmap;

// Mask becomes a monochrome bitmap of Source's size, white where Source shows Color and
// black elsewhere. Source's canvas keeps its background colour.
void MakeMask(TBitmap& Source, TBitmap& Mask, TColor Color);

// Inverts every pixel of Bitmap in place (within its canvas's clip); the copy mode is kept.
void InvertBitmap(TBitmap& Bitmap);

// Dest (white, Mask's size) gets, where Mask is black, the Background pixel at that place
// offset by X, Y, and stays white elsewhere. Mask is left as it was.
void FillLetterBackground(TBitmap& Dest, TBitmap& Background, TBitmap& Mask, int32_t X, int32_t Y);
