#include "platform/graphics/ConvertedCopy.h"

#include "platform/graphics/Canvas.h"

bool TConvertedCopy::Converts(const TBitmap& Source) {
  return Source.PixelFormat() == pf8bit || Source.PixelFormat() == pf24bit;
}

TBitmap& TConvertedCopy::Pixels(TBitmap& Source, int32_t Top, int32_t Bottom) {
  if (!Converts(Source)) {
    Release();
    return Source;
  }
  if (!Copy_) Copy_ = std::make_unique<TBitmap>(0, 0, pf32bit);
  // Rows are converted before they are read, so a new size starts unfilled, and the memory of
  // rows never asked for is never touched. Another size or another source makes every row
  // stale.
  if (Copy_->Width() != Source.Width() || Copy_->Height() != Source.Height())
    Copy_->SetSizeForOverwrite(Source.Width(), Source.Height());
  Rows_.UpdateRows(Source, Top, Bottom, [&](int32_t top, int32_t bottom) { ConvertRows(Source, top, bottom); });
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
  Rows_.Reset();
}
