#include "toolkit/SpritboxBackground.h"

#include "platform/graphics/Canvas.h"

bool TDeviceBackground::Converts(const TBitmap& Picture) {
  return Picture.PixelFormat() == pf8bit || Picture.PixelFormat() == pf24bit;
}

TBitmap& TDeviceBackground::Pixels(TBitmap& Picture) {
  if (!Converts(Picture)) {
    Release();
    return Picture;
  }
  if (!Copy_) Copy_ = std::make_unique<TBitmap>(0, 0, pf32bit);
  const bool whole = Picture.Identity() != Identity_ || Copy_->Width() != Picture.Width() ||
                     Copy_->Height() != Picture.Height();
  if (!whole && Picture.ChangeCount() == Synced_) return *Copy_;
  if (whole) {
    Copy_->SetSize(Picture.Width(), Picture.Height());
    ConvertRows(Picture, 0, Picture.Height());
  } else {
    // Changed rows come in bands (a line of text, a strip of the board): one copy per band.
    int32_t top = 0;
    while (top < Picture.Height()) {
      if (!Picture.RowChangedSince(top, Synced_)) {
        ++top;
        continue;
      }
      int32_t bottom = top + 1;
      while (bottom < Picture.Height() && Picture.RowChangedSince(bottom, Synced_)) ++bottom;
      ConvertRows(Picture, top, bottom);
      top = bottom;
    }
  }
  Identity_ = Picture.Identity();
  Synced_ = Picture.ChangeCount();
  return *Copy_;
}

void TDeviceBackground::ConvertRows(const TBitmap& Picture, int32_t Top, int32_t Bottom) {
  // The same plain copy that would put the picture on a device-format canvas, so every pixel
  // comes out as drawing the picture itself gives it.
  TCanvas& canvas = Copy_->Canvas();
  canvas.SetClipRect({0, Top, Picture.Width(), Bottom});
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(0, 0, Picture);
  canvas.ResetClip();
}

void TDeviceBackground::Release() {
  Copy_.reset();
  Identity_ = 0;
}
