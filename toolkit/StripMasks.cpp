#include "toolkit/StripMasks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace {

constexpr uint8_t kMaskWhite = 0xFF;
constexpr uint8_t kMaskBlack = 0x00;

// The colour as a 0x00RRGGBB pixel, or false for values that are not plain RGB colours.
bool PlainPixel(TColor color, uint32_t& pixel) {
  if ((uint32_t(color) & 0xFF000000u) != 0) return false;
  pixel = ColorToPixel(color);
  return true;
}

// For a pf8bit image: which table indices show exactly the pixel. Indices past the end of
// the table read black, as the bitmap shows them.
std::array<uint8_t, 256> IndicesOfPixel(const TBitmap& image, uint32_t pixel) {
  std::array<uint8_t, 256> match{};
  const auto& table = image.ColorTable();
  for (size_t i = 0; i < match.size(); ++i) {
    uint32_t entry = i < table.size() ? (table[i] & 0x00FFFFFFu) : PixelBlack;
    match[i] = entry == pixel ? kMaskWhite : kMaskBlack;
  }
  return match;
}

// The table index of exact black in a pf8bit image. Blackened pixels must be black: a
// near-black entry would add its colour to whatever a transparent frame is drawn over, and
// ORing the transparent colour back onto it gives a neighbour of that colour in the table
// instead of the colour itself. A table without black gets it as a new last entry; a full
// table without black cannot, and the image becomes 32-bit (false).
bool FindOrAddBlackIndex(TBitmap& image, uint8_t& index) {
  std::vector<uint32_t> table = image.ColorTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if ((table[i] & 0x00FFFFFFu) == PixelBlack) {
      index = uint8_t(i);
      return true;
    }
  }
  if (table.size() < 256) {
    index = uint8_t(table.size());
    table.push_back(PixelBlack);
    image.SetColorTable(std::move(table));
    return true;
  }
  image.SetPixelFormat(pf32bit);
  return false;
}

template <class Fn>
void ForEachRow(const TRect& r, Fn fn) {
  for (int32_t y = r.Top; y < r.Bottom; ++y) fn(y, r.Left, r.Width());
}

bool AnyMarked(const TBitmap& mask, const TRect& r) {
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const uint8_t* m = mask.ScanLine(y) + r.Left;
    if (std::any_of(m, m + r.Width(), [](uint8_t pixel) { return pixel != 0; })) return true;
  }
  return false;
}

}  // namespace

TRect ClipToStrips(const TRect& r, const TBitmap& image, const TBitmap& mask) {
  TRect both;
  TRect clipped;
  if (!IntersectRect(both, image.BoundsRect(), mask.BoundsRect())) return TRect{};
  IntersectRect(clipped, r, both);
  return clipped;
}

void MarkColor(const TBitmap& image, TBitmap& mask, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  uint32_t pixel = 0;
  if (!PlainPixel(color, pixel)) {
    ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
      std::memset(mask.WritableScanLine(y) + x0, kMaskBlack, size_t(n));
    });
    return;
  }
  switch (image.PixelFormat()) {
    case pf32bit:
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        const auto* src = reinterpret_cast<const uint32_t*>(image.ScanLine(y)) + x0;
        uint8_t* dst = mask.WritableScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] = (src[x] & 0x00FFFFFFu) == pixel ? kMaskWhite : kMaskBlack;
      });
      break;
    case pf24bit: {
      const uint8_t b = uint8_t(pixel), g = uint8_t(pixel >> 8), red = uint8_t(pixel >> 16);
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        const uint8_t* src = image.ScanLine(y) + 3 * x0;
        uint8_t* dst = mask.WritableScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) {
          const uint8_t* p = src + 3 * x;
          dst[x] = (p[0] == b && p[1] == g && p[2] == red) ? kMaskWhite : kMaskBlack;
        }
      });
      break;
    }
    case pf8bit: {
      const auto match = IndicesOfPixel(image, pixel);
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        const uint8_t* src = image.ScanLine(y) + x0;
        uint8_t* dst = mask.WritableScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] = match[src[x]];
      });
      break;
    }
    case pf1bit: {
      const bool white = pixel == PixelWhite;
      const bool black = pixel == PixelBlack;
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        const uint8_t* src = image.ScanLine(y) + x0;
        uint8_t* dst = mask.WritableScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) {
          const bool isWhite = src[x] != 0;
          dst[x] = (isWhite ? white : black) ? kMaskWhite : kMaskBlack;
        }
      });
      break;
    }
  }
}

void BlackenMarked(TBitmap& image, const TBitmap& mask, const TRect& r) {
  if (r.IsEmpty() || !AnyMarked(mask, r)) return;
  uint8_t indexedBlack = 0;
  if (image.PixelFormat() == pf8bit && !FindOrAddBlackIndex(image, indexedBlack)) {
    BlackenMarked(image, mask, r);  // now 32-bit
    return;
  }
  switch (image.PixelFormat()) {
    case pf32bit:
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        auto* dst = reinterpret_cast<uint32_t*>(image.WritableScanLine(y)) + x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] = m[x] != 0 ? PixelBlack : dst[x];
      });
      break;
    case pf24bit:
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        uint8_t* dst = image.WritableScanLine(y) + 3 * x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) {
          const uint8_t keep = m[x] != 0 ? 0x00 : 0xFF;
          dst[3 * x] &= keep;
          dst[3 * x + 1] &= keep;
          dst[3 * x + 2] &= keep;
        }
      });
      break;
    case pf8bit:
    case pf1bit: {
      const uint8_t black = image.PixelFormat() == pf8bit ? indexedBlack : 0x00;
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        uint8_t* dst = image.WritableScanLine(y) + x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] = m[x] != 0 ? black : dst[x];
      });
      break;
    }
  }
}

void OrMarked(TBitmap& image, const TBitmap& mask, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  const uint32_t pixel = ColorToPixel(color & 0x00FFFFFF);
  switch (image.PixelFormat()) {
    case pf32bit:
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        auto* dst = reinterpret_cast<uint32_t*>(image.WritableScanLine(y)) + x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] |= m[x] != 0 ? pixel : 0u;
      });
      break;
    case pf24bit: {
      const uint8_t b = uint8_t(pixel), g = uint8_t(pixel >> 8), red = uint8_t(pixel >> 16);
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        uint8_t* dst = image.WritableScanLine(y) + 3 * x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) {
          const uint8_t on = m[x] != 0 ? 0xFF : 0x00;
          dst[3 * x] |= b & on;
          dst[3 * x + 1] |= g & on;
          dst[3 * x + 2] |= red & on;
        }
      });
      break;
    }
    case pf8bit: {
      // The OR happens on colours, then each result goes back to its nearest table entry.
      std::array<uint8_t, 256> ored{};
      const auto& table = image.ColorTable();
      for (size_t i = 0; i < ored.size(); ++i) {
        uint32_t entry = i < table.size() ? (table[i] & 0x00FFFFFFu) : PixelBlack;
        ored[i] = image.NearestIndex(PixelToColor(entry | pixel));
      }
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        uint8_t* dst = image.WritableScanLine(y) + x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] = m[x] != 0 ? ored[dst[x]] : dst[x];
      });
      break;
    }
    case pf1bit: {
      // White is the only colour a monochrome pixel ORed with something can turn into.
      if (pixel != PixelWhite) break;
      ForEachRow(r, [&](int32_t y, int32_t x0, int32_t n) {
        uint8_t* dst = image.WritableScanLine(y) + x0;
        const uint8_t* m = mask.ScanLine(y) + x0;
        for (int32_t x = 0; x < n; ++x) dst[x] |= m[x] != 0 ? 0xFF : 0x00;
      });
      break;
    }
  }
}
