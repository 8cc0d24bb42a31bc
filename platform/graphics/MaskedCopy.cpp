// Transparent draws are the hottest path of every sprite: each redrawn area copies a few
// opaque runs of every sprite that touches it. The draw allocates nothing and branches per
// run, not per pixel.

#include "platform/graphics/MaskedCopy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/graphics/RowConvert.h"

namespace {

constexpr uint8_t kWhite = 0xFF;
constexpr uint8_t kBlack = 0x00;

bool EightAre(const uint8_t* bytes, uint8_t value) {
  uint64_t eight;
  std::memcpy(&eight, bytes, 8);
  return eight == uint64_t(value) * 0x0101010101010101u;
}

// Runs of a sprite are short, a dozen pixels or so: a call to memcpy for each would cost more
// than the copying. Runs are copied inline as fixed-size copies that may overlap (writing a
// pixel twice with the same value), with no loop a compiler could turn back into a call;
// only long runs, such as a rule line's, go to memcpy.
inline void CopyWords(uint32_t* __restrict out, const uint32_t* __restrict in, size_t n) {
  if (n >= 8) {
    if (n > 64) {
      std::memcpy(out, in, n * 4);
      return;
    }
    for (size_t i = 0; i + 8 < n; i += 8) std::memcpy(out + i, in + i, 32);
    std::memcpy(out + n - 8, in + n - 8, 32);
  } else if (n >= 4) {
    std::memcpy(out, in, 16);
    std::memcpy(out + n - 4, in + n - 4, 16);
  } else if (n >= 2) {
    std::memcpy(out, in, 8);
    std::memcpy(out + n - 2, in + n - 2, 8);
  } else {
    *out = *in;
  }
}

// Table lookups four at a time: the loads are independent, so they overlap.
template <class T>
inline void LookUp(T* __restrict out, const uint8_t* __restrict in, size_t n,
                   const T* __restrict table) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const T a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
  }
  for (; i < n; ++i) out[i] = table[in[i]];
}

inline void ExpandTriples(uint32_t* __restrict out, const uint8_t* __restrict in, size_t n) {
  for (size_t i = 0; i < n; ++i, in += 3) {
    out[i] = uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
  }
}

// Reversed copies, for a part drawn mirrored: out[i] takes the pixel n - 1 - i of in.
template <class T, class Pixel>
inline void Reversed(T* __restrict out, size_t n, Pixel pixel) {
  for (size_t i = 0; i < n; ++i) out[i] = pixel(n - 1 - i);
}

// Where the copied part lies: destination (X, Y) shows image pixel (Source.Left,
// Source.Top) unmirrored; mirrored along an axis, the part keeps its place and its pixels go in
// reverse order. Mask coordinates are image coordinates plus (MaskDX, MaskDY).
struct TMapping {
  int32_t X, Y;
  TRect Source;
  int32_t MaskDX, MaskDY;
  bool MirrorX, MirrorY;

  int32_t SourceRow(int32_t y) const {
    return MirrorY ? Source.Bottom - 1 - (y - Y) : y - Y + Source.Top;
  }
  // The image columns [first, last) shown in destination columns [left, right).
  void SourceColumns(int32_t left, int32_t right, int32_t& first, int32_t& last) const {
    if (MirrorX) {
      first = Source.Right - (right - X);
      last = Source.Right - (left - X);
    } else {
      first = left - X + Source.Left;
      last = right - X + Source.Left;
    }
  }
  // The destination column of the leftmost pixel of image columns [from, to).
  int32_t DestColumn(int32_t from, int32_t to) const {
    return MirrorX ? X + (Source.Right - to) : X + (from - Source.Left);
  }
};

// Every opaque run of the mask inside the copied part: Kernel::Forward(out, imageRow, column,
// n) copies n pixels from image column `column` of imageRow to out, Kernel::Backward the same
// pixels in reverse order.
template <class T, bool MirrorX, class Kernel>
void ForEachRun(TBitmap& dest, const TRect& area, const TMapping& m, const TBitmap& image,
                const TMaskRuns& runs, const Kernel& kernel) {
  int32_t first = 0, last = 0;
  m.SourceColumns(area.Left, area.Right, first, last);
  const int32_t maskFirst = first + m.MaskDX, maskLast = last + m.MaskDX;
  // Rows are reached from the first by the stride, up or down; the caller reports the whole
  // area changed.
  uint8_t* out = dest.WritableScanLine(area.Top);
  const size_t outStride = size_t(dest.Stride());
  const int32_t rowStep = m.MirrorY ? -1 : 1;
  const std::ptrdiff_t inStep = rowStep * std::ptrdiff_t(image.Stride());
  int32_t maskRow = m.SourceRow(area.Top) + m.MaskDY;
  const uint8_t* in = image.ScanLine(m.SourceRow(area.Top));
  for (int32_t y = area.Top; y < area.Bottom; ++y, out += outStride, in += inStep, maskRow += rowStep) {
    T* row = reinterpret_cast<T*>(out);
    const TMaskRuns::TRun* run = runs.RowBegin(maskRow);
    const TMaskRuns::TRun* end = runs.RowEnd(maskRow);
    // Rows hold the runs of the whole mask: those left of the copied part are passed over.
    while (run != end && run->Right <= maskFirst) ++run;
    for (; run != end && run->Left < maskLast; ++run) {
      const int32_t from = std::max(run->Left, maskFirst) - m.MaskDX;
      const int32_t to = std::min(run->Right, maskLast) - m.MaskDX;
      if constexpr (MirrorX) {
        kernel.Backward(row + m.DestColumn(from, to), in, from, size_t(to - from));
      } else {
        kernel.Forward(row + m.DestColumn(from, to), in, from, size_t(to - from));
      }
    }
  }
}

template <class T, class Kernel>
void CopyRuns(TBitmap& dest, const TRect& area, const TMapping& m, const TBitmap& image,
              const TMaskRuns& runs, const Kernel& kernel) {
  if (m.MirrorX) {
    ForEachRun<T, true>(dest, area, m, image, runs, kernel);
  } else {
    ForEachRun<T, false>(dest, area, m, image, runs, kernel);
  }
}

struct TWordKernel {
  void Forward(uint32_t* out, const uint8_t* in, int32_t from, size_t n) const {
    CopyWords(out, reinterpret_cast<const uint32_t*>(in) + from, n);
  }
  void Backward(uint32_t* out, const uint8_t* in, int32_t from, size_t n) const {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(in) + from;
    Reversed(out, n, [p](size_t i) { return p[i]; });
  }
};

struct TTripleKernel {
  void Forward(uint32_t* out, const uint8_t* in, int32_t from, size_t n) const {
    ExpandTriples(out, in + 3 * size_t(from), n);
  }
  void Backward(uint32_t* out, const uint8_t* in, int32_t from, size_t n) const {
    const uint8_t* p = in + 3 * size_t(from);
    Reversed(out, n, [p](size_t i) {
      const uint8_t* t = p + 3 * i;
      return uint32_t(t[2]) << 16 | uint32_t(t[1]) << 8 | t[0];
    });
  }
};

template <class T>
struct TLookUpKernel {
  const T* Table;
  void Forward(T* out, const uint8_t* in, int32_t from, size_t n) const { LookUp(out, in + from, n, Table); }
  void Backward(T* out, const uint8_t* in, int32_t from, size_t n) const {
    const uint8_t* p = in + from;
    const T* table = Table;
    Reversed(out, n, [p, table](size_t i) { return table[p[i]]; });
  }
};

struct TByteKernel {
  void Forward(uint8_t* out, const uint8_t* in, int32_t from, size_t n) const { std::memcpy(out, in + from, n); }
  void Backward(uint8_t* out, const uint8_t* in, int32_t from, size_t n) const {
    const uint8_t* p = in + from;
    Reversed(out, n, [p](size_t i) { return p[i]; });
  }
};

TRect PlacedArea(const TMaskedPlace& place, const TRect& clip, const TRect& source) {
  TRect area;
  if (!IntersectRect(area, Bounds(place.X, place.Y, source.Width(), source.Height()), clip)) return {};
  return area;
}

TMapping MappingOf(const TMaskedPlace& place, const TRect& source) {
  return {place.X, place.Y, source, place.MaskX - source.Left, place.MaskY - source.Top, place.MirrorX,
          place.MirrorY};
}

}  // namespace

void TMaskRuns::Refresh(const TBitmap& Mask) {
  if (Stale_.Current(Mask)) return;
  const bool sameSize = Mask.Width() == Width_ && Mask.Height() == Height();
  // A rule line's cover loses one block at every blow: only the rows of the changed bands
  // are read again, and the runs of the others stay where they are.
  Stale_.Update(Mask, [&](int32_t top, int32_t bottom) {
    if (sameSize) ReadRows(Mask, top, bottom);
  });
  if (!sameSize) Read(Mask);
}

// Appends the black runs of one row to runs; true when the row holds a byte that is
// neither white nor black.
bool TMaskRuns::ScanRow(const uint8_t* m, int32_t width, std::vector<TRun>& runs) {
  bool other = false;
  int32_t x = 0;
  while (x < width) {
    while (x + 8 <= width && EightAre(m + x, kWhite)) x += 8;
    while (x < width && m[x] == kWhite) ++x;
    if (x == width) break;
    const int32_t left = x;
    while (x < width && m[x] != kWhite) {
      if (x + 8 <= width && EightAre(m + x, kBlack)) {
        x += 8;
        continue;
      }
      other |= m[x] != kBlack;
      ++x;
    }
    runs.push_back({left, x});
  }
  return other;
}

void TMaskRuns::Read(const TBitmap& Mask) {
  const int32_t width = Mask.Width(), height = Mask.Height();
  Width_ = width;
  // clear() keeps the memory: a mask changing all the time allocates nothing.
  Runs_.clear();
  RowStarts_.assign(1, 0);
  OtherAbove_.assign(1, 0);
  for (int32_t y = 0; y < height; ++y) {
    const bool other = ScanRow(Mask.ScanLine(y), width, Runs_);
    RowStarts_.push_back(uint32_t(Runs_.size()));
    OtherAbove_.push_back(OtherAbove_.back() + other);
  }
}

// Rows [Top, Bottom) of a mask of the size last read: their runs replace the old ones in
// place, and the row starts and counts below them move along.
void TMaskRuns::ReadRows(const TBitmap& Mask, int32_t Top, int32_t Bottom) {
  const int32_t height = Height();
  Band_.clear();
  BandEnds_.clear();
  BandOther_.clear();
  for (int32_t y = Top; y < Bottom; ++y) {
    BandOther_.push_back(ScanRow(Mask.ScanLine(y), Width_, Band_));
    BandEnds_.push_back(uint32_t(Band_.size()));
  }
  const uint32_t first = RowStarts_[size_t(Top)], last = RowStarts_[size_t(Bottom)];
  const auto at = Runs_.begin() + first;
  const size_t oldCount = last - first;
  if (Band_.size() <= oldCount) {
    std::copy(Band_.begin(), Band_.end(), at);
    Runs_.erase(at + std::ptrdiff_t(Band_.size()), at + std::ptrdiff_t(oldCount));
  } else {
    std::copy(Band_.begin(), Band_.begin() + std::ptrdiff_t(oldCount), at);
    Runs_.insert(Runs_.begin() + std::ptrdiff_t(last), Band_.begin() + std::ptrdiff_t(oldCount), Band_.end());
  }
  const int64_t shift = int64_t(Band_.size()) - int64_t(oldCount);
  int32_t oldAbove = OtherAbove_[size_t(Top)];
  for (int32_t y = Top; y < height; ++y) {
    const size_t row = size_t(y) + 1;
    const int32_t oldRowOther = OtherAbove_[row] - oldAbove;
    oldAbove = OtherAbove_[row];
    const bool inBand = y < Bottom;
    RowStarts_[row] = inBand ? first + BandEnds_[size_t(y - Top)] : uint32_t(int64_t(RowStarts_[row]) + shift);
    OtherAbove_[row] = OtherAbove_[row - 1] + (inBand ? int32_t(BandOther_[size_t(y - Top)]) : oldRowOther);
  }
}

bool TMaskRuns::TwoLevel(int32_t Top, int32_t Bottom) const {
  return OtherAbove_[size_t(Bottom)] == OtherAbove_[size_t(Top)];
}

bool MaskedCopyHandles(const TBitmap& Dest, const TBitmap& Image) {
  if (&Dest == &Image) return false;
  const TPixelFormat image = Image.PixelFormat();
  if (Dest.PixelFormat() == pf32bit) return image == pf8bit || image == pf24bit || image == pf32bit;
  return Dest.PixelFormat() == pf8bit && image == pf8bit;
}

TRect MaskedCopy(TBitmap& Dest, int32_t X, int32_t Y, const TRect& Clip, const TBitmap& Image,
                 const TRect& Source, const TMaskRuns& Runs) {
  if (Image.PixelFormat() != pf8bit) {
    return MaskedCopy(Dest, {X, Y, Source.Left, Source.Top, false, false}, Clip, Image, Source, Runs, nullptr);
  }
  // A palette image: the tables of the plain copy, so each index becomes what a copy makes of
  // it (its colour, or the nearest entry of Dest's table; the same index when the tables agree).
  const Converter c = MakeConverter(Image, Dest, clWhite, clWhite, clBlack);
  return MaskedCopy(Dest, {X, Y, Source.Left, Source.Top, false, false}, Clip, Image, Source, Runs, &c);
}

TRect MaskedCopy(TBitmap& Dest, const TMaskedPlace& Place, const TRect& Clip, const TBitmap& Image,
                 const TRect& Source, const TMaskRuns& Runs, const Converter* Palette) {
  const TRect area = PlacedArea(Place, Clip, Source);
  if (area.IsEmpty()) return {};
  const TMapping m = MappingOf(Place, Source);
  const TPixelFormat format = Image.PixelFormat();
  if (Dest.PixelFormat() == pf32bit && format == pf32bit) {
    CopyRuns<uint32_t>(Dest, area, m, Image, Runs, TWordKernel{});
  } else if (Dest.PixelFormat() == pf32bit && format == pf24bit) {
    CopyRuns<uint32_t>(Dest, area, m, Image, Runs, TTripleKernel{});
  } else if (Palette->Kind == Conversion::WordLookup) {
    CopyRuns<uint32_t>(Dest, area, m, Image, Runs, TLookUpKernel<uint32_t>{Palette->Words});
  } else if (Palette->Kind == Conversion::ByteLookup) {
    CopyRuns<uint8_t>(Dest, area, m, Image, Runs, TLookUpKernel<uint8_t>{Palette->Bytes});
  } else {
    CopyRuns<uint8_t>(Dest, area, m, Image, Runs, TByteKernel{});
  }
  return area;
}

TRect OrRows(TBitmap& Dest, const TMaskedPlace& Place, const TRect& Clip, const TBitmap& Image,
             const TRect& Source, const uint8_t* Rows) {
  const TRect area = PlacedArea(Place, Clip, Source);
  if (area.IsEmpty()) return {};
  const TMapping m = MappingOf(Place, Source);
  int32_t first = 0, last = 0;
  m.SourceColumns(area.Left, area.Right, first, last);
  const size_t width = size_t(area.Width());
  bool any = false;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const int32_t sourceRow = m.SourceRow(y);
    if (!Rows[sourceRow]) continue;
    any = true;
    auto* out = reinterpret_cast<uint32_t*>(Dest.WritableScanLine(y)) + area.Left;
    const auto* in = reinterpret_cast<const uint32_t*>(Image.ScanLine(sourceRow)) + first;
    if (m.MirrorX) {
      for (size_t i = 0; i < width; ++i) out[i] |= in[width - 1 - i];
    } else {
      for (size_t i = 0; i < width; ++i) out[i] |= in[i];
    }
  }
  return any ? area : TRect{};
}
