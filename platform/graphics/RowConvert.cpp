/*
 * Converts bitmap rows, one at a time, into the destination's pixel format for copies between
 * bitmaps. MakeConverter inspects both formats once per copy and picks a Conversion kind. For 1-
 * and 8-bit sources it also fills 256-entry tables through PrepareLookups. ConvertRow then applies
 * that kind to one row, reading either consecutive columns from x0 or a column map. The converter
 * keeps a pointer to the destination bitmap, which 8-bit ColorToColor reads, so the destination
 * must outlive it.
 */
#include "platform/graphics/RowConvert.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/DeviceColor.h"

namespace {

// The byte at the highest address of a 24-bit pixel lands in bits 16-23. A 32-bit pixel is masked
// with PixelWhite, so bits outside that mask never affect the comparison with SourceBk.
uint32_t SourcePixel(TPixelFormat format, const uint8_t* row, int32_t x) {
  if (format == pf24bit) {
    const uint8_t* p = row + 3 * x;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  return reinterpret_cast<const uint32_t*>(row)[x] & PixelWhite;
}

// Writes the pixel back low byte first, the same order SourcePixel reads 24-bit pixels.
void StoreTriple(uint8_t* out, uint32_t pixel) {
  out[0] = uint8_t(pixel);
  out[1] = uint8_t(pixel >> 8);
  out[2] = uint8_t(pixel >> 16);
}

// Fills the tables of a converter from a palette-like source: index -> colour.
void PrepareLookups(Converter& c, const TBitmap& src, const TBitmap& dst, uint32_t destBk,
                    uint32_t destText, uint32_t sourceBk) {
  uint32_t colours[256];
  // In a mono source, index 0xFF maps to the destination background and every other index to the
  // text colour. An 8-bit source uses its colour table, and indexes past the table's end give
  // black: a 16-entry table leaves indexes 16 to 255 black.
  if (src.PixelFormat() == pf1bit) {
    // Monochrome meets colour through the destination's background and text colours.
    std::fill(colours, colours + 256, destText);
    colours[0xFF] = destBk;
  } else {
    const auto& table = src.ColorTable();
    for (size_t i = 0; i < 256; ++i) colours[i] = i < table.size() ? table[i] : PixelBlack;
  }
  if (dst.PixelFormat() == pf1bit) {
    // Into monochrome, a pixel is white (0xFF) exactly where its colour equals the source's
    // background, and black otherwise.
    for (size_t i = 0; i < 256; ++i) c.Bytes[i] = colours[i] == sourceBk ? 0xFF : 0x00;
    return;
  }
  std::copy(colours, colours + 256, c.Words);
  if (dst.PixelFormat() != pf8bit) return;
  if (src.PixelFormat() == pf1bit) {
    // A mono source needs only two device values, not 256 lookups.
    std::fill(c.Bytes, c.Bytes + 256, uint8_t(DeviceValueOfPixel(dst, destText)));
    c.Bytes[0xFF] = uint8_t(DeviceValueOfPixel(dst, destBk));
  } else {
    for (size_t i = 0; i < 256; ++i) c.Bytes[i] = uint8_t(DeviceValueOfPixel(dst, colours[i]));
  }
}

}  // namespace

Converter MakeConverter(const TBitmap& src, const TBitmap& dst, TColor sourceBk, TColor destBk,
                        TColor destText) {
  Converter c;
  c.SourceFormat = src.PixelFormat();
  c.DestFormat = dst.PixelFormat();
  c.SourceBk = ColorToPixel(sourceBk);
  c.Dest = &dst;
  const bool paletteLike = c.SourceFormat == pf1bit || c.SourceFormat == pf8bit;
  // An 8-bit pair counts as the same format only with identical colour tables. Two 8-bit bitmaps
  // with different tables are remapped through ByteLookup instead.
  if (c.SourceFormat == c.DestFormat &&
      (c.SourceFormat != pf8bit || src.ColorTable() == dst.ColorTable())) {
    c.Kind = Conversion::Direct;
  } else if (paletteLike) {
    PrepareLookups(c, src, dst, ColorToPixel(destBk), ColorToPixel(destText), c.SourceBk);
    switch (c.DestFormat) {
      case pf1bit:
      case pf8bit: c.Kind = Conversion::ByteLookup; break;
      case pf24bit: c.Kind = Conversion::TripleLookup; break;
      case pf32bit: c.Kind = Conversion::WordLookup; break;
    }
  } else {
    // 24/32-bit sources use no tables; ConvertRowAs compares or converts them pixel by pixel.
    c.Kind = c.DestFormat == pf1bit ? Conversion::ColorToMono : Conversion::ColorToColor;
  }
  return c;
}

namespace {

// One instance for mapped columns (stretched, mirrored) and one for a plain run, so the plain
// run's loops read consecutive bytes.
template <bool Mapped>
const uint8_t* ConvertRowAs(const Converter& c, const uint8_t* row, int32_t x0,
                            const int32_t* columns, int32_t n, uint8_t* out) {
  // at(i) is the source column of destination pixel i.
  auto at = [&](int32_t i) {
    if constexpr (Mapped) return columns[i];
    else return x0 + i;
  };
  switch (c.Kind) {
    case Conversion::Direct: {
      const int32_t bpp = TBitmap::BytesPerPixel(c.SourceFormat);
      // An unmapped row in the same format is not copied: the caller gets a pointer into row at
      // x0, and out stays untouched.
      if constexpr (!Mapped) return row + size_t(x0) * bpp;
      if (bpp == 1) {
        for (int32_t i = 0; i < n; ++i) out[i] = row[at(i)];
      } else if (bpp == 4) {
        const auto* s = reinterpret_cast<const uint32_t*>(row);
        auto* o = reinterpret_cast<uint32_t*>(out);
        for (int32_t i = 0; i < n; ++i) o[i] = s[at(i)];
      } else {
        for (int32_t i = 0; i < n; ++i) std::memcpy(out + 3 * i, row + 3 * size_t(at(i)), 3);
      }
      return out;
    }
    case Conversion::ByteLookup:
      for (int32_t i = 0; i < n; ++i) out[i] = c.Bytes[row[at(i)]];
      return out;
    case Conversion::WordLookup: {
      auto* o = reinterpret_cast<uint32_t*>(out);
      for (int32_t i = 0; i < n; ++i) o[i] = c.Words[row[at(i)]];
      return out;
    }
    case Conversion::TripleLookup:
      for (int32_t i = 0; i < n; ++i) StoreTriple(out + 3 * i, c.Words[row[at(i)]]);
      return out;
    case Conversion::ColorToMono:
      for (int32_t i = 0; i < n; ++i)
        out[i] = SourcePixel(c.SourceFormat, row, at(i)) == c.SourceBk ? 0xFF : 0x00;
      return out;
    case Conversion::ColorToColor: {
      // lastValue caches the device value of lastPixel, so a run of equal pixels into an 8-bit
      // destination calls DeviceValueOfPixel only once.
      uint32_t lastPixel = ~0u, lastValue = 0;
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t pixel = SourcePixel(c.SourceFormat, row, at(i));
        if (c.DestFormat == pf32bit) {
          reinterpret_cast<uint32_t*>(out)[i] = pixel;
        } else if (c.DestFormat == pf24bit) {
          StoreTriple(out + 3 * i, pixel);
        } else {
          if (pixel != lastPixel) lastValue = DeviceValueOfPixel(*c.Dest, pixel), lastPixel = pixel;
          out[i] = uint8_t(lastValue);
        }
      }
      return out;
    }
  }
  return out;
}

}  // namespace

const uint8_t* ConvertRow(const Converter& c, const uint8_t* row, int32_t x0,
                          const int32_t* columns, int32_t n, uint8_t* out) {
  // With a column map, x0 is ignored. Callers must read the returned pointer rather than out,
  // because an unmapped Direct conversion never writes out.
  return columns ? ConvertRowAs<true>(c, row, 0, columns, n, out)
                 : ConvertRowAs<false>(c, row, x0, nullptr, n, out);
}
