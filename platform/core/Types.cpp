/*
 * Resolves system colours to fixed RGB values of a light-grey scheme. Any value whose top byte is
 * not 0x80 is returned unchanged.
 */
#include "platform/core/Types.h"

TColor ColorToRGB(TColor color) {
  if ((uint32_t(color) & 0xFF000000u) != 0x80000000u) return color;
  // Only the low byte picks the colour. Unlisted indices, clScrollBar (0) among them, give
  // clSilver.
  switch (color & 0xFF) {
    case 5: return clWhite;          // clWindow
    case 8: return clBlack;          // clWindowText
    case 13: return RGB(0, 0, 128);  // clHighlight
    case 14: return clWhite;         // clHighlightText
    case 15: return clSilver;        // clBtnFace
    case 16: return clGray;          // clBtnShadow
    case 17: return clGray;          // clGrayText
    case 18: return clBlack;         // clBtnText
    case 20: return clWhite;         // clBtnHighlight
    case 1: return RGB(0, 128, 128); // clBackground
    case 6: return clBlack;          // clWindowFrame
    default: return clSilver;
  }
}
