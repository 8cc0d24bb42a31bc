#pragma once
// Small helpers shared by the graphics tests: raw pixel access and ready-made bitmaps.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace gfxtest {

// The stored element of a pixel: the byte of pf1bit/pf8bit, the 0x00RRGGBB of the others.
inline uint32_t Raw(const TBitmap& b, int32_t x, int32_t y) {
  const uint8_t* row = b.ScanLine(y);
  switch (b.PixelFormat()) {
    case pf1bit:
    case pf8bit: return row[x];
    case pf24bit: return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    case pf32bit: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
  }
  return 0;
}

inline void SetRaw(TBitmap& b, int32_t x, int32_t y, uint32_t v) {
  uint8_t* row = b.WritableScanLine(y);
  switch (b.PixelFormat()) {
    case pf1bit:
    case pf8bit: row[x] = uint8_t(v); break;
    case pf24bit:
      row[3 * x] = uint8_t(v);
      row[3 * x + 1] = uint8_t(v >> 8);
      row[3 * x + 2] = uint8_t(v >> 16);
      break;
    case pf32bit: std::memcpy(row + 4 * x, &v, 4); break;
  }
}

// The all-ones element of a format: white.
inline uint32_t Ones(TPixelFormat f) { return f == pf32bit || f == pf24bit ? 0x00FFFFFFu : 0xFFu; }

inline const char* FormatName(TPixelFormat f) {
  switch (f) {
    case pf1bit: return "pf1bit";
    case pf8bit: return "pf8bit";
    case pf24bit: return "pf24bit";
    case pf32bit: return "pf32bit";
  }
  return "?";
}

// A grey ramp: index i is grey i, so index bits and colour bits agree (0 black, 255 white).
inline std::vector<uint32_t> GreyTable() {
  std::vector<uint32_t> t(256);
  for (uint32_t i = 0; i < 256; ++i) t[i] = i << 16 | i << 8 | i;
  return t;
}

inline std::unique_ptr<TBitmap> MakeBitmap(int32_t w, int32_t h, TPixelFormat f) {
  auto b = std::make_unique<TBitmap>(w, h, f);
  if (f == pf8bit) b->SetColorTable(GreyTable());
  return b;
}

// Every pixel of a bitmap as colours, row by row, for whole-picture comparisons.
inline std::vector<TColor> Colors(const TBitmap& b) {
  std::vector<TColor> out;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) out.push_back(b.PixelColor(x, y));
  return out;
}

// Rows as strings, '#' where the pixel is not white: readable failure output for shapes.
inline std::vector<std::string> Ink(const TBitmap& b) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < b.Width(); ++x) row += b.PixelColor(x, y) == clWhite ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace gfxtest
