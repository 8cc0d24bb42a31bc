#include "platform/graphics/ConvertedCopy.h"

#include "platform/graphics/Canvas.h"

bool TConvertedCopy::Converts(const TBitmap& Source) {
  return Source.PixelFormat() == pf8bit || Source.PixelFormat() == pf24bit;
}

TBitmap& TConvertedCopy::Pixels(TBitmap& Source) {
  if (!Converts(Source)) {
    Release();
    return Source;
  }
  if (Stale_.Current(Source)) return *Copy_;
  if (!Copy_) Copy_ = std::make_unique<TBitmap>(0, 0, pf32bit);
  if (Copy_->Width() != Source.Width() || Copy_->Height() != Source.Height()) {
    // Every pixel is converted below, so the new size starts unfilled.
    Copy_->SetSizeForOverwrite(Source.Width(), Source.Height());
    Stale_.Reset();
  }
  Stale_.Update(Source, [&](int32_t Top, int32_t Bottom) { ConvertRows(Source, Top, Bottom); });
  return *Copy_;
}

void TConvertedCopy::ConvertRows(const TBitmap& Source, int32_t Top, int32_t Bottom) {
  // The very copy that would put the source on a device-format canvas, so every pixel comes
  // out as drawing the source itself gives it.
  TCanvas& canvas = Copy_->Canvas();
  canvas.SetClipRect({0, Top, Source.Width(), Bottom});
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(0, 0, Source);
  canvas.ResetClip();
}

void TConvertedCopy::Release() {
  Copy_.reset();
  Stale_.Reset();
}
