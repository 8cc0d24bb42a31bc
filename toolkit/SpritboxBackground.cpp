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
  if (whole) {
    Copy_->SetSize(Picture.Width(), Picture.Height());
    Convert(Picture, Picture.BoundsRect());
  } else {
    for (const TRect& area : Stale_.Rects()) Convert(Picture, area);
  }
  Stale_.Clear();
  Identity_ = Picture.Identity();
  return *Copy_;
}

void TDeviceBackground::Convert(const TBitmap& Picture, const TRect& Area) {
  // The same plain copy that would put the picture on a device-format canvas, so every pixel
  // comes out as drawing the picture itself gives it.
  TCanvas& canvas = Copy_->Canvas();
  canvas.SetClipRect(Area);
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(0, 0, Picture);
  canvas.ResetClip();
}

void TDeviceBackground::Release() {
  Copy_.reset();
  Identity_ = 0;
  Stale_.Clear();
}
