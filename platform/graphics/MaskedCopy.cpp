// Transparent draws are the hottest path of every sprite: each redrawn area copies a few
// opaque runs of every sprite that touches it. The draw allocates nothing and branches per
// run, not per pixel.

#include "platform/graphics/MaskedCopy.h"

#include <algorithm>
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

// Every opaque run of the mask inside the copied part: CopyRun(out, imageRow, column, n)
// copies n pixels from source column `column` of imageRow to out. Destination column =
// source column + dx, destination row = source row + dy.
template <class T, class CopyRun>
void ForEachRun(TBitmap& dest, const TRect& area, int32_t dx, int32_t dy, const TBitmap& image,
                const TMaskRuns& runs, CopyRun copyRun) {
  const int32_t first = area.Left - dx, last = area.Right - dx;
  // Rows are reached from the first by the stride; the caller reports the whole area changed.
  uint8_t* out = dest.WritableScanLine(area.Top);
  const size_t outStride = size_t(dest.Stride()), inStride = size_t(image.Stride());
  const uint8_t* in = image.ScanLine(area.Top - dy);
  for (int32_t y = area.Top; y < area.Bottom; ++y, out += outStride, in += inStride) {
    T* row = reinterpret_cast<T*>(out);
    const TMaskRuns::TRun* run = runs.RowBegin(y - dy);
    const TMaskRuns::TRun* end = runs.RowEnd(y - dy);
    // Rows hold the runs of the whole mask: those left of the copied part are passed over.
    while (run != end && run->Right <= first) ++run;
    for (; run != end && run->Left < last; ++run) {
      const int32_t from = std::max(run->Left, first), to = std::min(run->Right, last);
      copyRun(row + (from + dx), in, from, size_t(to - from));
    }
  }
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
  TRect area;
  if (!IntersectRect(area, Bounds(X, Y, Source.Width(), Source.Height()), Clip)) return {};
  const int32_t dx = X - Source.Left, dy = Y - Source.Top;
  const TPixelFormat format = Image.PixelFormat();
  if (Dest.PixelFormat() == pf32bit && format == pf32bit) {
    ForEachRun<uint32_t>(Dest, area, dx, dy, Image, Runs,
                         [](uint32_t* out, const uint8_t* in, int32_t from, size_t n) {
                           CopyWords(out, reinterpret_cast<const uint32_t*>(in) + from, n);
                         });
  } else if (Dest.PixelFormat() == pf32bit && format == pf24bit) {
    ForEachRun<uint32_t>(Dest, area, dx, dy, Image, Runs,
                         [](uint32_t* out, const uint8_t* in, int32_t from, size_t n) {
                           ExpandTriples(out, in + 3 * size_t(from), n);
                         });
  } else {
    // A palette image: the tables of the plain copy, so each index becomes what a copy
    // makes of it (its colour, or the nearest entry of Dest's table; the same index when the
    // tables agree).
    const Converter c = MakeConverter(Image, Dest, clWhite, clWhite, clBlack);
    if (c.Kind == Conversion::WordLookup) {
      ForEachRun<uint32_t>(Dest, area, dx, dy, Image, Runs,
                           [&c](uint32_t* out, const uint8_t* in, int32_t from, size_t n) {
                             LookUp(out, in + from, n, c.Words);
                           });
    } else if (c.Kind == Conversion::ByteLookup) {
      ForEachRun<uint8_t>(Dest, area, dx, dy, Image, Runs,
                          [&c](uint8_t* out, const uint8_t* in, int32_t from, size_t n) {
                            LookUp(out, in + from, n, c.Bytes);
                          });
    } else {
      ForEachRun<uint8_t>(Dest, area, dx, dy, Image, Runs,
                          [](uint8_t* out, const uint8_t* in, int32_t from, size_t n) {
                            std::memcpy(out, in + from, n);
                          });
    }
  }
  return area;
}
