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
// than the copying. Up to 16 pixels are copied inline as two fixed-size copies that may
// overlap (writing a pixel twice with the same value), with no loop a compiler could turn
// back into a call.
inline void CopyWords(uint32_t* __restrict out, const uint32_t* __restrict in, size_t n) {
  if (n > 16) {
    std::memcpy(out, in, n * 4);
  } else if (n >= 8) {
    std::memcpy(out, in, 32);
    std::memcpy(out + n - 8, in + n - 8, 32);
  } else if (n >= 4) {
    std::memcpy(out, in, 16);
    std::memcpy(out + n - 4, in + n - 4, 16);
  } else if (n >= 2) {
    std::memcpy(out, in, 8);
    std::memcpy(out + n - 2, in + n - 2, 8);
  } else if (n == 1) {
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
  uint8_t* top = dest.ScanLine(area.Top);
  const size_t stride = size_t(dest.Stride());
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    T* row = reinterpret_cast<T*>(top + size_t(y - area.Top) * stride);
    const int32_t sourceRow = y - dy;
    const uint8_t* in = image.ScanLine(sourceRow);
    const std::vector<TMaskRuns::TRun>& rowRuns = runs.Row(sourceRow);
    auto run = std::partition_point(rowRuns.begin(), rowRuns.end(),
                                    [first](const TMaskRuns::TRun& r) { return r.Right <= first; });
    for (; run != rowRuns.end() && run->Left < last; ++run) {
      const int32_t from = std::max(run->Left, first), to = std::min(run->Right, last);
      copyRun(row + (from + dx), in, from, size_t(to - from));
    }
  }
}

}  // namespace

void TMaskRuns::Refresh(const TBitmap& Mask) {
  if (Stale_.Current(Mask)) return;
  if (Mask.Width() != Width_ || size_t(Mask.Height()) != Rows_.size()) {
    Width_ = Mask.Width();
    Rows_.resize(size_t(Mask.Height()));
    OtherBytes_.assign(size_t(Mask.Height()), 0);
    OtherRows_ = 0;
  }
  Stale_.Update(Mask, [&](int32_t Top, int32_t Bottom) { ReadRows(Mask, Top, Bottom); });
}

void TMaskRuns::ReadRows(const TBitmap& Mask, int32_t Top, int32_t Bottom) {
  const int32_t width = Width_;
  for (int32_t y = Top; y < Bottom; ++y) {
    const uint8_t* m = Mask.ScanLine(y);
    std::vector<TRun>& runs = Rows_[size_t(y)];
    runs.clear();  // keeps its memory: a mask changing all the time allocates nothing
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
    OtherRows_ += int32_t(other) - int32_t(OtherBytes_[size_t(y)]);
    OtherBytes_[size_t(y)] = other;
  }
}

bool TMaskRuns::TwoLevel(int32_t Top, int32_t Bottom) const {
  if (OtherRows_ == 0) return true;
  for (int32_t y = std::max(Top, 0); y < std::min(Bottom, Height()); ++y) {
    if (OtherBytes_[size_t(y)] != 0) return false;
  }
  return true;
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
