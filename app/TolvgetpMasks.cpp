#include "app/TolvgetpMasks.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"

void MakeMask(TBitmap& Source, TBitmap& Mask, TColor Color) {
  // Emptied first, so that no old pixel survives the change of size and format.
  Mask.SetWidth(0);
  Mask.SetHeight(Source.Height());
  Mask.SetWidth(Source.Width());
  Mask.SetMonochrome(true);
  // Colour meets monochrome through the source's background colour: that colour turns white.
  // The source's canvas gets its own colour back however the copy ends.
  TPainter source(Source.Canvas());
  source.Canvas().SetBkColor(Color);
  BitBlt(Mask.Canvas(), 0, 0, Source.Width(), Source.Height(), &Source.Canvas(), 0, 0, SRCCOPY);
}

void InvertBitmap(TBitmap& Bitmap) {
  TPainter painter(Bitmap.Canvas());
  painter.Canvas().SetCopyMode(cmDstInvert);
  painter.Draw(0, 0, Bitmap);
}

void FillLetterBackground(TBitmap& Dest, const TBitmap& Background, TBitmap& Mask, int32_t X, int32_t Y) {
  const int32_t width = Mask.Width();
  const int32_t height = Mask.Height();
  BitBlt(Dest.Canvas(), 0, 0, width, height, &Mask.Canvas(), 0, 0, SRCAND);
  // Only the part of the background under Dest is copied out: a copy of the whole picture
  // cost a screen's worth of fresh memory at every rule line. The copy keeps the picture's
  // format and colour table, so the mask meets the same pixels as on the picture itself.
  TRect part;
  if (!IntersectRect(part, Bounds(X, Y, Dest.Width(), Dest.Height()), Background.BoundsRect())) return;
  TBitmap temp;
  temp.SetPixelFormat(Background.PixelFormat());
  temp.SetColorTable(Background.ColorTable());
  temp.SetSizeForOverwrite(part.Width(), part.Height());
  temp.Canvas().Draw(-part.Left, -part.Top, Background);  // clipped to the part
  InvertBitmap(Mask);
  BitBlt(temp.Canvas(), X - part.Left, Y - part.Top, width, height, &Mask.Canvas(), 0, 0, SRCAND);
  InvertBitmap(Mask);
  BitBlt(Dest.Canvas(), part.Left - X, part.Top - Y, part.Width(), part.Height(), &temp.Canvas(), 0, 0, SRCPAINT);
}
