#include "app/TolvgetpMasks.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/TransparentDraw.h"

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

void FillLetterBackground(TBitmap& Dest, TBitmap& Background, TBitmap& Mask, int32_t X, int32_t Y) {
  // The background under the letters, cut out along their mask; where the letters reach past
  // the picture they stay black. Mask and picture are read where they are, never copied whole.
  TTransparentDraw draw;
  draw.Draw(Dest.Canvas(), 0, 0, Mask.Width(), Mask.Height(), Background,
            Bounds(X, Y, Mask.Width(), Mask.Height()), Mask, 0, 0, TMaskClear::KeepCanvas);
}
