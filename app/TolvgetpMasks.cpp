#include "app/TolvgetpMasks.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"

namespace {

// Puts a canvas's colour back however the copy in between ends.
class TBkColorSaver {
 public:
  TBkColorSaver(TCanvas& Canvas, TColor Color) : Canvas_(Canvas), Saved_(Canvas.BkColor()) {
    Canvas.SetBkColor(Color);
  }
  ~TBkColorSaver() { Canvas_.SetBkColor(Saved_); }
  TBkColorSaver(const TBkColorSaver&) = delete;
  TBkColorSaver& operator=(const TBkColorSaver&) = delete;

 private:
  TCanvas& Canvas_;
  TColor Saved_;
};

}  // namespace

void MakeMask(TBitmap& Source, TBitmap& Mask, TColor Color) {
  // Emptied first, so that no old pixel survives the change of size and format.
  Mask.SetWidth(0);
  Mask.SetHeight(Source.Height());
  Mask.SetWidth(Source.Width());
  Mask.SetMonochrome(true);
  // Colour meets monochrome through the source's background colour: that colour turns white.
  TBkColorSaver background(Source.Canvas(), Color);
  BitBlt(Mask.Canvas(), 0, 0, Source.Width(), Source.Height(), &Source.Canvas(), 0, 0, SRCCOPY);
}

void InvertBitmap(TBitmap& Bitmap) {
  TCanvas& canvas = Bitmap.Canvas();
  const TCopyMode saved = canvas.CopyMode();
  canvas.SetCopyMode(cmDstInvert);
  canvas.Draw(0, 0, Bitmap);
  canvas.SetCopyMode(saved);
}

void FillLetterBackground(TBitmap& Dest, const TBitmap& Background, TBitmap& Mask, int32_t X, int32_t Y) {
  const int32_t width = Mask.Width();
  const int32_t height = Mask.Height();
  BitBlt(Dest.Canvas(), 0, 0, width, height, &Mask.Canvas(), 0, 0, SRCAND);
  InvertBitmap(Mask);
  TBitmap temp;
  temp.Assign(&Background);
  BitBlt(temp.Canvas(), X, Y, width, height, &Mask.Canvas(), 0, 0, SRCAND);
  InvertBitmap(Mask);
  BitBlt(Dest.Canvas(), 0, 0, Dest.Width(), Dest.Height(), &temp.Canvas(), X, Y, SRCPAINT);
}
