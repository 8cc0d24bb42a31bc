#include "toolkit/SprframeRuns.h"

bool TFrameRuns::Handles(const TBitmap& Image, const TBitmap& Mask, const TBitmap& Target) {
  // A monochrome image would take its colours from the target canvas; strips that are the
  // target itself are read while they are written.
  const TPixelFormat image = Image.PixelFormat();
  return Target.PixelFormat() == pf32bit && Mask.PixelFormat() == pf1bit &&
         (image == pf8bit || image == pf24bit || image == pf32bit) && &Target != &Image &&
         &Target != &Mask && Image.Width() == Mask.Width() && Image.Height() == Mask.Height();
}

const TMaskRuns& TFrameRuns::MaskRuns(const TBitmap& Mask) {
  Runs_.Refresh(Mask);
  return Runs_;
}

void TFrameRuns::Refresh(TBitmap& Image, const TBitmap& Mask) {
  Runs_.Refresh(Mask);
  Device_ = &DeviceImage_.Pixels(Image);
  if (CheckedImage_.Current(Image) && CheckedMask_.Current(Mask)) return;
  if (Coloured_.size() != size_t(Mask.Height())) Coloured_.assign(size_t(Mask.Height()), 0);
  const auto check = [&](int32_t Top, int32_t Bottom) { CheckRows(Mask, Top, Bottom); };
  CheckedImage_.Update(Image, check);
  CheckedMask_.Update(Mask, check);
  ColouredAbove_.assign(1, 0);
  for (uint8_t coloured : Coloured_) ColouredAbove_.push_back(ColouredAbove_.back() + coloured);
}

void TFrameRuns::CheckRows(const TBitmap& Mask, int32_t Top, int32_t Bottom) {
  const int32_t width = Mask.Width();
  for (int32_t y = Top; y < Bottom; ++y) {
    const uint8_t* m = Mask.ScanLine(y);
    const auto* image = reinterpret_cast<const uint32_t*>(Device_->ScanLine(y));
    uint32_t shown = 0;
    for (int32_t x = 0; x < width; ++x) shown |= m[x] == 0xFF ? image[x] : 0u;
    Coloured_[size_t(y)] = shown != 0;
  }
}

bool TFrameRuns::MatchesRasterCopies(int32_t Top, int32_t Bottom) const {
  return Runs_.TwoLevel(Top, Bottom);
}

TRect TFrameRuns::Draw(TBitmap& Target, int32_t X, int32_t Y, const TRect& Clip,
                       const TRect& Source) const {
  const TRect copied = MaskedCopy(Target, X, Y, Clip, *Device_, Source, Runs_);
  if (ColouredAbove_[size_t(Source.Bottom)] == ColouredAbove_[size_t(Source.Top)]) return copied;
  // The image copy ORs the whole row onto the canvas. Under black mask pixels that ORs the
  // image's pixel onto itself, so ORing the whole row after the masked copy gives its pixels.
  TRect area;
  if (!IntersectRect(area, Bounds(X, Y, Source.Width(), Source.Height()), Clip)) return copied;
  const int32_t dx = X - Source.Left, dy = Y - Source.Top;
  const size_t width = size_t(area.Width());
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    if (!Coloured_[size_t(y - dy)]) continue;
    auto* out = reinterpret_cast<uint32_t*>(Target.WritableScanLine(y)) + area.Left;
    const auto* in = reinterpret_cast<const uint32_t*>(Device_->ScanLine(y - dy)) + (area.Left - dx);
    for (size_t i = 0; i < width; ++i) out[i] |= in[i];
  }
  return area;
}
