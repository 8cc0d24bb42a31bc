// Rectangle copies: clip first, then one converter and one row combiner chosen per call.

#include "platform/graphics/Blit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ConverterCache.h"
#include "platform/graphics/DeviceColor.h"
#include "platform/graphics/RowConvert.h"
#include "platform/graphics/RowKernels.h"

namespace {

using namespace rowkernels;

// One axis of a copy: destination start and length, source start and length, mirrored or
// not. Destination index i (from the start) takes the source pixel whose span holds the
// centre of i's span: nearest pixel, exact identity when the lengths agree.
struct Axis {
  int64_t DestStart = 0;
  int64_t DestLength = 0;
  int64_t SourceStart = 0;
  int64_t SourceLength = 0;
  bool Mirror = false;

  int64_t SourceOf(int64_t dest) const {
    int64_t i = dest - DestStart;
    if (Mirror) i = DestLength - 1 - i;
    // Equal lengths map pixel to pixel; this runs once per row, so the wide division is kept
    // for real stretches.
    if (DestLength == SourceLength) return SourceStart + i;
    // Lengths reach 2^32, so the product needs more than 64 bits.
    __extension__ using Wide = __int128;
    return SourceStart + int64_t(Wide(2 * i + 1) * SourceLength / (2 * DestLength));
  }
};

// Builds an axis from a possibly negative destination and source size.
Axis MakeAxis(int64_t dest, int64_t destSize, int64_t source, int64_t sourceSize) {
  Axis axis;
  axis.DestStart = destSize < 0 ? dest + destSize : dest;
  axis.DestLength = destSize < 0 ? -destSize : destSize;
  axis.SourceStart = sourceSize < 0 ? source + sourceSize : source;
  axis.SourceLength = sourceSize < 0 ? -sourceSize : sourceSize;
  axis.Mirror = (destSize < 0) != (sourceSize < 0);
  return axis;
}

// The destination range [begin, end) of an axis after the clip and, when there is a source,
// after dropping the ends whose source pixel lies outside [0, sourceLimit).
bool ClipAxis(const Axis& axis, int64_t clipBegin, int64_t clipEnd, int64_t sourceLimit,
              bool hasSource, int32_t& begin, int32_t& end) {
  int64_t b = std::max(axis.DestStart, clipBegin);
  int64_t e = std::min(axis.DestStart + axis.DestLength, clipEnd);
  if (hasSource) {
    auto outside = [&](int64_t d) {
      const int64_t s = axis.SourceOf(d);
      return s < 0 || s >= sourceLimit;
    };
    while (b < e && outside(b)) ++b;
    while (b < e && outside(e - 1)) --e;
  }
  if (b >= e) return false;
  begin = int32_t(b);
  end = int32_t(e);
  return true;
}

// Reusable per-thread buffers: blits allocate only when a row is longer than ever before.
struct Scratch {
  std::vector<uint32_t> Row;
  std::vector<int32_t> Columns;
  uint8_t* RowBytes(size_t bytes) {
    if (Row.size() * 4 < bytes) Row.resize((bytes + 3) / 4);
    return reinterpret_cast<uint8_t*>(Row.data());
  }
};
Scratch& ThreadScratch() {
  static thread_local Scratch scratch;
  return scratch;
}

template <TRasterOp Rop>
CombineRow CombinerFor(TPixelFormat format) {
  return format == pf32bit ? &CombineWords<Rop> : &CombineBytes<Rop>;
}

CombineRow ChooseCombiner(TRasterOp rop, TPixelFormat format) {
  switch (rop) {
    case SRCCOPY: return CombinerFor<SRCCOPY>(format);
    case SRCAND: return CombinerFor<SRCAND>(format);
    case SRCPAINT: return CombinerFor<SRCPAINT>(format);
    case SRCINVERT: return CombinerFor<SRCINVERT>(format);
    case DSTINVERT: return CombinerFor<DSTINVERT>(format);
    case BLACKNESS: return CombinerFor<BLACKNESS>(format);
    case WHITENESS: return CombinerFor<WHITENESS>(format);
  }
  return nullptr;
}

bool IsKnownRop(TRasterOp rop) {
  switch (rop) {
    case SRCCOPY:
    case SRCAND:
    case SRCPAINT:
    case SRCINVERT:
    case DSTINVERT:
    case BLACKNESS:
    case WHITENESS: return true;
  }
  return false;
}

// The clipped destination rectangle and the mapping back into the source.
struct Plan {
  Axis X, Y;
  int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool Identity = true;  // unstretched and unmirrored across
};

// Palette and monochrome sources straight onto 32-bit rows, in one pass per row: palette
// pictures, and the two copies of a transparent draw that is not one masked copy.
template <TRasterOp Rop>
bool LookupOnto32(TBitmap& dst, const TBitmap& src, const Plan& p, const Converter& c) {
  const int32_t n = p.Right - p.Left;
  const int32_t x0 = int32_t(p.X.SourceOf(p.Left));
  for (int32_t y = p.Top; y < p.Bottom; ++y) {
    auto* d = reinterpret_cast<uint32_t*>(dst.WritableScanLine(y)) + p.Left;
    const uint8_t* s = src.ScanLine(int32_t(p.Y.SourceOf(y))) + x0;
    if (c.SourceFormat == pf1bit) {
      if constexpr (Rop == SRCAND) {
        if (c.Words[0xFF] == PixelWhite) {
          AndMaskOnto32(d, s, size_t(n), c.Words[0]);
          continue;
        }
      }
      CombineMono32<Rop>(d, s, size_t(n), c.Words[0xFF], c.Words[0]);
    } else {
      CombineLookup32<Rop>(d, s, size_t(n), c.Words);
    }
  }
  return true;
}

bool TryFastPath(TBitmap& dst, const TBitmap& src, const Plan& p, const Converter& c,
                 TRasterOp rop) {
  if (!p.Identity || c.Kind != Conversion::WordLookup) return false;
  switch (rop) {
    case SRCCOPY: return LookupOnto32<SRCCOPY>(dst, src, p, c);
    case SRCAND: return LookupOnto32<SRCAND>(dst, src, p, c);
    case SRCPAINT: return LookupOnto32<SRCPAINT>(dst, src, p, c);
    case SRCINVERT: return LookupOnto32<SRCINVERT>(dst, src, p, c);
    default: return false;
  }
}

void RunRows(TBitmap& dst, const TBitmap* src, const Plan& p, const Converter& c,
             CombineRow combine) {
  Scratch& scratch = ThreadScratch();
  const int32_t n = p.Right - p.Left;
  const size_t bpp = size_t(TBitmap::BytesPerPixel(dst.PixelFormat()));
  uint8_t* out = scratch.RowBytes(size_t(n) * 4);
  const int32_t* columns = nullptr;
  if (src != nullptr && !p.Identity) {
    scratch.Columns.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) scratch.Columns[size_t(i)] = int32_t(p.X.SourceOf(p.Left + i));
    columns = scratch.Columns.data();
  }
  const int32_t x0 = src != nullptr ? int32_t(p.X.SourceOf(p.Left)) : 0;
  const bool direct = c.Kind == Conversion::Direct && columns == nullptr;
  for (int32_t y = p.Top; y < p.Bottom; ++y) {
    uint8_t* d = dst.WritableScanLine(y) + size_t(p.Left) * bpp;
    const uint8_t* s = nullptr;
    if (src != nullptr) {
      const uint8_t* row = src->ScanLine(int32_t(p.Y.SourceOf(y)));
      // Rows of the same format are used in place.
      s = direct ? row + size_t(x0) * bpp : ConvertRow(c, row, x0, columns, n, out);
    }
    combine(d, s, size_t(n), bpp);
  }
}

bool Overlaps(const TBitmap& dst, const TBitmap* src, const Plan& p) {
  if (src != &dst) return false;
  const int64_t sx0 = std::min(p.X.SourceOf(p.Left), p.X.SourceOf(p.Right - 1));
  const int64_t sx1 = std::max(p.X.SourceOf(p.Left), p.X.SourceOf(p.Right - 1)) + 1;
  const int64_t sy0 = std::min(p.Y.SourceOf(p.Top), p.Y.SourceOf(p.Bottom - 1));
  const int64_t sy1 = std::max(p.Y.SourceOf(p.Top), p.Y.SourceOf(p.Bottom - 1)) + 1;
  return sx0 < p.Right && p.Left < sx1 && sy0 < p.Bottom && p.Top < sy1;
}

}  // namespace

void BlitBitmap(TCanvas& Dest, int64_t X, int64_t Y, int64_t Width, int64_t Height,
                const TBitmap* Source, TColor SourceBk, int64_t XSrc, int64_t YSrc,
                int64_t WidthSrc, int64_t HeightSrc, TRasterOp Rop) {
  if (!IsKnownRop(Rop) || Width == 0 || Height == 0) return;
  const bool needsSource = RopNeedsSource(Rop);
  if (!needsSource) {
    Source = nullptr;
    WidthSrc = Width;
    HeightSrc = Height;
  } else if (Source == nullptr || WidthSrc == 0 || HeightSrc == 0 || Source->Empty()) {
    return;
  }
  TBitmap& dst = Dest.Bitmap();
  const TRect clip = Dest.EffectiveClip();
  Plan p;
  p.X = MakeAxis(X, Width, XSrc, WidthSrc);
  p.Y = MakeAxis(Y, Height, YSrc, HeightSrc);
  p.Identity = !p.X.Mirror && p.X.DestLength == p.X.SourceLength;
  const bool hasSource = Source != nullptr;
  if (!ClipAxis(p.X, clip.Left, clip.Right, hasSource ? Source->Width() : 0, hasSource, p.Left,
                p.Right) ||
      !ClipAxis(p.Y, clip.Top, clip.Bottom, hasSource ? Source->Height() : 0, hasSource, p.Top,
                p.Bottom))
    return;

  // A copy onto itself reads the source as it was before the writes: the two share the
  // pixels until the first writable row gives dst its own. Held for this copy alone: kept
  // longer, it would hold on to the old pixels, which any bitmap still sharing them would
  // then copy at its next write.
  std::optional<TBitmap> before;
  if (Overlaps(dst, Source, p)) {
    before.emplace();
    before->Assign(Source);
    Source = &*before;
  }
  // Copies from one palette picture come in runs (a sprite's frames, a picture shown again
  // and again): its converter is kept for the next copy rather than made at each.
  thread_local TConverterCache converters;
  static const Converter kNoSource;
  const Converter& c = Source != nullptr
                           ? converters.Get(*Source, dst, SourceBk, Dest.BkColor(), Dest.TextColor())
                           : kNoSource;
  if (Source == nullptr || !TryFastPath(dst, *Source, p, c, Rop)) {
    RunRows(dst, Source, p, c, ChooseCombiner(Rop, dst.PixelFormat()));
  }
  Dest.NotifyDamage({p.Left, p.Top, p.Right, p.Bottom});
}

void BitBlt(TCanvas& Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height,
            const TCanvas* Source, int32_t XSrc, int32_t YSrc, TRasterOp Rop) {
  BlitBitmap(Dest, X, Y, Width, Height, Source ? &Source->Bitmap() : nullptr,
             Source ? Source->BkColor() : clWhite, XSrc, YSrc, Width, Height, Rop);
}

void StretchBlt(TCanvas& Dest, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                const TCanvas* Source, int32_t XSrc, int32_t YSrc, int32_t WidthSrc,
                int32_t HeightSrc, TRasterOp Rop) {
  BlitBitmap(Dest, X, Y, Width, Height, Source ? &Source->Bitmap() : nullptr,
             Source ? Source->BkColor() : clWhite, XSrc, YSrc, WidthSrc, HeightSrc, Rop);
}
