#include "toolkit/SprframeRuns.h"

#include <algorithm>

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
  if (Coloured_.size() != size_t(Mask.Height())) {
    Coloured_.assign(size_t(Mask.Height()), 0);
    ColouredRows_ = 0;
  }
  const auto check = [&](int32_t Top, int32_t Bottom) { CheckRows(Mask, Top, Bottom); };
  CheckedImage_.Update(Image, check);
  CheckedMask_.Update(Mask, check);
}

void TFrameRuns::CheckRows(const TBitmap& Mask, int32_t Top, int32_t Bottom) {
  const int32_t width = Mask.Width();
  for (int32_t y = Top; y < Bottom; ++y) {
    const uint8_t* m = Mask.ScanLine(y);
    const auto* image = reinterpret_cast<const uint32_t*>(Device_->ScanLine(y));
    uint32_t shown = 0;
    for (int32_t x = 0; x < width; ++x) shown |= m[x] == 0xFF ? image[x] : 0u;
    const bool coloured = shown != 0;
    ColouredRows_ += int32_t(coloured) - int32_t(Coloured_[size_t(y)]);
    Coloured_[size_t(y)] = coloured;
  }
}

bool TFrameRuns::MatchesRasterCopies(int32_t Top, int32_t Bottom) const {
  if (!Runs_.TwoLevel(Top, Bottom)) return false;
  if (ColouredRows_ == 0) return true;
  return std::none_of(Coloured_.begin() + Top, Coloured_.begin() + Bottom,
                      [](uint8_t coloured) { return coloured != 0; });
}

TRect TFrameRuns::Draw(TBitmap& Target, int32_t X, int32_t Y, const TRect& Clip,
                       const TRect& Source) const {
  return MaskedCopy(Target, X, Y, Clip, *Device_, Source, Runs_);
}
