#pragma once
// Colours as stored in one bitmap's pixel format, and the span and pixel writes of the
// drawing operations. Internal to the graphics layer.

#include <cstdint>

#include "platform/core/Types.h"

class TBitmap;

// pf1bit and pf8bit: the byte to store; pf24bit and pf32bit: the pixel 0x00RRGGBB.
// Monochrome takes the nearer of black and white, pf8bit the nearest table entry.
uint32_t DeviceValue(const TBitmap& bitmap, TColor color);
uint32_t DeviceValueOfPixel(const TBitmap& bitmap, uint32_t pixel);

// The pixel at x, y as 0x00RRGGBB; the caller keeps x, y inside the bitmap.
uint32_t ReadPixel(const TBitmap& bitmap, int32_t x, int32_t y);

// Fills [x0, x1) of row y with a device value; the caller clips.
void FillSpan(TBitmap& bitmap, int32_t y, int32_t x0, int32_t x1, uint32_t value);
inline void PutPixel(TBitmap& bitmap, int32_t x, int32_t y, uint32_t value) {
  FillSpan(bitmap, y, x, x + 1, value);
}
