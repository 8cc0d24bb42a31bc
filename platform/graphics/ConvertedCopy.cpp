#include "platform/graphics/ConvertedCopy.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

bool TConvertedCopy::Converts(const TBitmap& Source) {
  return Source.PixelFormat() == pf8bit || Source.PixelFormat() == pf24bit;
}

TBitmap& TConvertedCopy::Pixels(TBitmap& Source, int32_t Top, int32_t Bottom) {
  if (!Converts(Source)) {
    Release();
    return Source;
  }
  const int32_t height = Source.Height();
  if (!Copy_ || Source.Identity() != Identity_ || Copy_->Width() != Source.Width() || Copy_->Height() != height) {
    if (!Copy_) Copy_ = std::make_unique<TBitmap>(0, 0, pf32bit);
    // Rows are converted before they are read, so the new size starts unfilled, and the
    // memory of rows never asked for is never touched.
    if (Copy_->Width() != Source.Width() || Copy_->Height() != height)
      Copy_->SetSizeForOverwrite(Source.Width(), height);
    Identity_ = Source.Identity();
    RowSynced_.assign(size_t(height), 0);
    AllSynced_ = 0;
  }
  const uint64_t now = Source.ChangeCount() + 1;
  if (AllSynced_ == now) return *Copy_;
  Top = std::clamp(Top, 0, height);
  Bottom = std::clamp(Bottom, Top, height);
  // Changed rows come in bands (a line of text, a strip of the board): one conversion per band.
  for (int32_t top = Top; top < Bottom;) {
    if (RowCurrent(Source, top)) {
      ++top;
      continue;
    }
    int32_t bottom = top + 1;
    while (bottom < Bottom && !RowCurrent(Source, bottom)) ++bottom;
    ConvertRows(Source, top, bottom);
    std::fill(RowSynced_.begin() + top, RowSynced_.begin() + bottom, now);
    top = bottom;
  }
  if (Top == 0 && Bottom == height) AllSynced_ = now;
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
  Identity_ = 0;
  RowSynced_.clear();
  AllSynced_ = 0;
}
