#include "toolkit/SprframeRuns.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/Canvas.h"

namespace {

// The raster copy expands a mask byte onto a 32-bit pixel by its sign: 0xFF keeps every bit,
// 0x00 clears them.
uint32_t KeepOf(uint8_t MaskByte) { return uint32_t(int32_t(int8_t(MaskByte))); }

enum class TPixelKind { Skip, Copy, Combine };

TPixelKind KindOf(uint8_t MaskByte, uint32_t Image) {
  if (MaskByte == 0x00) return TPixelKind::Copy;
  if (MaskByte == 0xFF && Image == 0) return TPixelKind::Skip;
  return TPixelKind::Combine;
}

// Runs of a sprite are short, a dozen pixels or so: a call to memcpy for each would cost more
// than the copying. Up to 16 pixels are copied inline as two fixed-size copies that may
// overlap (writing a pixel twice with the same value), with no loop a compiler could turn
// back into a call.
inline void CopyPixels(uint32_t* __restrict out, const uint32_t* __restrict in, size_t n) {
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

}  // namespace

bool TFrameRuns::Handles(const TBitmap& Image, const TBitmap& Mask, const TBitmap& Target) {
  // A monochrome image would take its colours from the target canvas; strips that are the
  // target itself are read while they are written.
  const TPixelFormat image = Image.PixelFormat();
  return Target.PixelFormat() == pf32bit && Mask.PixelFormat() == pf1bit &&
         (image == pf8bit || image == pf24bit || image == pf32bit) && &Target != &Image &&
         &Target != &Mask;
}

void TFrameRuns::Refresh(const TBitmap& Image, const TBitmap& Mask, const TRect& Source) {
  if (Source == Source_ && Image.Identity() == ImageIdentity_ && Image.ChangeCount() == ImageCount_ &&
      Mask.Identity() == MaskIdentity_ && Mask.ChangeCount() == MaskCount_) {
    return;
  }
  Source_ = Source;
  Build(Image, Mask);
  ImageIdentity_ = Image.Identity();
  ImageCount_ = Image.ChangeCount();
  MaskIdentity_ = Mask.Identity();
  MaskCount_ = Mask.ChangeCount();
}

void TFrameRuns::Build(const TBitmap& Image, const TBitmap& Mask) {
  Width_ = Source_.Width();
  const int32_t height = Source_.Height();
  // The image converted by the very copy the draw would make (black OR image), so every
  // device value is the one that copy gives.
  TBitmap device(Width_, height, pf32bit);
  TCanvas& canvas = device.Canvas();
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(device.BoundsRect());
  canvas.SetCopyMode(cmSrcPaint);
  canvas.Draw(-Source_.Left, -Source_.Top, Image);

  Pixels_.resize(size_t(Width_) * size_t(height));
  Keep_.clear();
  Runs_.clear();
  RowRuns_.assign(1, 0);
  for (int32_t row = 0; row < height; ++row) {
    const auto* image = reinterpret_cast<const uint32_t*>(static_cast<const TBitmap&>(device).ScanLine(row));
    std::memcpy(Pixels_.data() + size_t(row) * size_t(Width_), image, size_t(Width_) * 4);
    AddRow(image, Mask.ScanLine(Source_.Top + row) + Source_.Left);
    RowRuns_.push_back(Runs_.size());
  }
}

void TFrameRuns::AddRow(const uint32_t* Image, const uint8_t* Mask) {
  int32_t x = 0;
  while (x < Width_) {
    const TPixelKind kind = KindOf(Mask[x], Image[x]);
    int32_t end = x + 1;
    while (end < Width_ && KindOf(Mask[end], Image[end]) == kind) ++end;
    if (kind != TPixelKind::Skip) {
      TRun run{x, end - x, kind == TPixelKind::Copy, Keep_.size()};
      if (!run.Copy) {
        for (int32_t i = x; i < end; ++i) Keep_.push_back(KeepOf(Mask[i]));
      }
      Runs_.push_back(run);
    }
    x = end;
  }
}

void TFrameRuns::Draw(TBitmap& Target, int32_t X, int32_t Y, const TRect& Clip) const {
  TRect area;
  if (!IntersectRect(area, Bounds(X, Y, Width_, Source_.Height()), Clip)) return;
  // Columns of the source that land inside the clip.
  const int32_t first = area.Left - X, last = area.Right - X;
  // Rows are reached from the first by the stride; the caller reports the whole area changed.
  uint8_t* top = Target.WritableScanLine(area.Top);
  const size_t stride = size_t(Target.Stride());
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const int32_t row = y - Y;
    uint32_t* target = reinterpret_cast<uint32_t*>(top + size_t(y - area.Top) * stride);
    const uint32_t* image = Pixels_.data() + size_t(row) * size_t(Width_);
    for (size_t r = RowRuns_[size_t(row)]; r < RowRuns_[size_t(row) + 1]; ++r) {
      const TRun& run = Runs_[r];
      const int32_t from = std::max(run.Start, first);
      const int32_t to = std::min(run.Start + run.Length, last);
      if (from >= to) continue;
      uint32_t* out = target + (X + from);
      const uint32_t* in = image + from;
      const size_t n = size_t(to - from);
      if (run.Copy) {
        CopyPixels(out, in, n);
      } else {
        const uint32_t* keep = Keep_.data() + run.Keep + size_t(from - run.Start);
        for (size_t i = 0; i < n; ++i) out[i] = (out[i] & keep[i]) | in[i];
      }
    }
  }
}
