#pragma once
// Row loops of the raster operations: plain loops over one row, one instance per operation
// and element type, so the compiler vectorises each. Internal to the graphics layer.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/graphics/RasterOps.h"

namespace rowkernels {

// Element type T is uint8_t for byte formats (counts in bytes) and uint32_t for pf32bit
// (counts in pixels). Ones is the all-white element: 0xFF, or 0x00FFFFFF so that the unused
// fourth byte of a pixel stays 0.
template <class T, TRasterOp Rop>
void Combine(T* __restrict d, const T* __restrict s, size_t n, T ones) {
  if constexpr (Rop == SRCCOPY) {
    std::memcpy(d, s, n * sizeof(T));
  } else {
    for (size_t i = 0; i < n; ++i) {
      if constexpr (Rop == SRCAND) d[i] &= s[i];
      if constexpr (Rop == SRCPAINT) d[i] |= s[i];
      if constexpr (Rop == SRCINVERT) d[i] ^= s[i];
      if constexpr (Rop == DSTINVERT) d[i] ^= ones;
      if constexpr (Rop == BLACKNESS) d[i] = 0;
      if constexpr (Rop == WHITENESS) d[i] = ones;
    }
  }
}

// One destination row: d and s point at the first pixel, n pixels, bpp bytes per pixel.
using CombineRow = void (*)(uint8_t* d, const uint8_t* s, size_t n, size_t bpp);

template <TRasterOp Rop>
void CombineBytes(uint8_t* d, const uint8_t* s, size_t n, size_t bpp) {
  Combine<uint8_t, Rop>(d, s, n * bpp, uint8_t(0xFF));
}

template <TRasterOp Rop>
void CombineWords(uint8_t* d, const uint8_t* s, size_t n, size_t) {
  Combine<uint32_t, Rop>(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), n,
                         0x00FFFFFFu);
}

// A palette (or two-colour) source straight onto 32-bit pixels: d op= lut[s].
template <TRasterOp Rop>
void CombineLookup32(uint32_t* __restrict d, const uint8_t* __restrict s, size_t n,
                     const uint32_t* __restrict lut) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = lut[s[i]];
    if constexpr (Rop == SRCCOPY) d[i] = v;
    if constexpr (Rop == SRCAND) d[i] &= v;
    if constexpr (Rop == SRCPAINT) d[i] |= v;
    if constexpr (Rop == SRCINVERT) d[i] ^= v;
  }
}

// A monochrome source (bytes 0x00 / 0xFF) onto 32-bit pixels, expanded through the
// destination's background (white bytes) and text (black bytes) colours without a lookup.
template <TRasterOp Rop>
void CombineMono32(uint32_t* __restrict d, const uint8_t* __restrict s, size_t n, uint32_t bk,
                   uint32_t text) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t m = uint32_t(int32_t(int8_t(s[i])));
    const uint32_t v = (m & bk) | (~m & text);
    if constexpr (Rop == SRCCOPY) d[i] = v;
    if constexpr (Rop == SRCAND) d[i] &= v;
    if constexpr (Rop == SRCPAINT) d[i] |= v;
    if constexpr (Rop == SRCINVERT) d[i] ^= v;
  }
}

// A mask ANDed onto 32-bit pixels with white as the background colour, the first of the two
// copies of a transparent draw. AND with white keeps all four bytes of a pixel, as the masked
// copy keeps a transparent pixel. Runs of white (transparent) mask bytes change nothing and
// are skipped eight at a time; what remains clears the pixels under black mask bytes.
inline void AndMaskOnto32(uint32_t* __restrict d, const uint8_t* __restrict s, size_t n,
                          uint32_t text) {
  size_t i = 0;
  while (i + 8 <= n) {
    uint64_t eight;
    std::memcpy(&eight, s + i, 8);
    if (eight != ~uint64_t(0)) {
      for (size_t k = i; k < i + 8; ++k) {
        const uint32_t m = uint32_t(int32_t(int8_t(s[k])));
        d[k] &= m | text;
      }
    }
    i += 8;
  }
  for (; i < n; ++i) {
    const uint32_t m = uint32_t(int32_t(int8_t(s[i])));
    d[i] &= m | text;
  }
}

}  // namespace rowkernels
