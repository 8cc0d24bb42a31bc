/*
 * Conversions between colours and the values each pixel format stores. DeviceValue maps a colour
 * to the stored value, ReadPixel reads a stored value back as a pixel, and FillSpan writes one
 * stored value across part of a row.
 */
#include "platform/graphics/DeviceColor.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Bitmap.h"

uint32_t DeviceValueOfPixel(const TBitmap& bitmap, uint32_t pixel) {
  // Bits outside PixelWhite never reach the stored value.
  pixel &= PixelWhite;
  switch (bitmap.PixelFormat()) {
    case pf1bit: {
      const uint32_t sum = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
      // White when the channel average is at least 128, e.g. 200 + 100 + 90 = 390 ≥ 384.
      return sum >= 3 * 128 ? 0xFFu : 0u;
    }
    case pf8bit: return bitmap.NearestIndex(PixelToColor(pixel));
    case pf24bit:
    case pf32bit: return pixel;
  }
  return pixel;
}

uint32_t DeviceValue(const TBitmap& bitmap, TColor color) {
  return DeviceValueOfPixel(bitmap, ColorToPixel(color));
}

uint32_t ReadPixel(const TBitmap& bitmap, int32_t x, int32_t y) {
  const uint8_t* row = bitmap.ScanLine(y);
  switch (bitmap.PixelFormat()) {
    case pf1bit: return row[x] ? PixelWhite : PixelBlack;
    case pf8bit: {
      const auto& table = bitmap.ColorTable();
      // An index past the colour table reads as black.
      return row[x] < table.size() ? table[row[x]] : PixelBlack;
    }
    case pf24bit: {
      const uint8_t* p = row + 3 * x;
      // Stored low byte first: p[0] is the pixel's lowest byte.
      return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    case pf32bit: {
      uint32_t pixel;
      std::memcpy(&pixel, row + 4 * x, 4);
      return pixel & PixelWhite;
    }
  }
  return PixelBlack;
}

void FillSpan(TBitmap& bitmap, int32_t y, int32_t x0, int32_t x1, uint32_t value) {
  if (x1 <= x0) return;
  uint8_t* row = bitmap.WritableScanLine(y);
  switch (bitmap.PixelFormat()) {
    case pf1bit:
    // pf1bit also stores one byte per pixel (ReadPixel reads row[x]), so one memset serves both
    // formats.
    case pf8bit: std::memset(row + x0, int(value & 0xFF), size_t(x1 - x0)); break;
    case pf24bit:
      for (int32_t x = x0; x < x1; ++x) {
        uint8_t* p = row + 3 * x;
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
      }
      break;
    case pf32bit: {
      auto* pixels = reinterpret_cast<uint32_t*>(row);
      std::fill(pixels + x0, pixels + x1, value);
      break;
    }
  }
}
