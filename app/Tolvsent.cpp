#include "app/Tolvsent.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/MaskedCopy.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"
#include "toolkit/SprframeRuns.h"

TSentence::TSentence(TComponent* AOwner, TSpriteBox* Box, int32_t Depth) : TSprite(AOwner) {
  SetSpriteBox(Box);
  SetZ(Depth);
}

namespace {

uint32_t FaceColour(const TBitmap& face, size_t index) {
  const auto& table = face.ColorTable();
  return index < table.size() ? table[index] : PixelBlack;
}

// The three raster copies of a covered draw amount to one masked copy of the face when
// white and black mean the same to every bitmap involved: the canvas expands the cover with
// white as its background and black as its text colour, and the face (and an 8-bit canvas)
// hold black at index 0 and white at index 255, so that ANDing an index with the inverted
// cover keeps it or makes it black. The cover must hold only black and white bytes.
bool CopiesAreMaskedCopy(const TCanvas& canvas, const TBitmap& face) {
  if (ColorToPixel(canvas.BkColor()) != PixelWhite || ColorToPixel(canvas.TextColor()) != PixelBlack)
    return false;
  if (FaceColour(face, 0) != PixelBlack || face.NearestIndex(clWhite) != 0xFF) return false;
  const TBitmap& target = canvas.Bitmap();
  return target.PixelFormat() != pf8bit ||
         (FaceColour(target, 0) == PixelBlack && target.NearestIndex(clWhite) == 0xFF);
}

// Other formats never meet the saver's sentence; they take the three copies themselves.
void DrawWithCopies(TCanvas& canvas, int32_t x, int32_t y, const TBitmap& face, TBitmap& cover) {
  TPainter painter(canvas);
  canvas.SetCopyMode(cmSrcAnd);
  canvas.Draw(x, y, cover);
  BitBlt(cover.Canvas(), 0, 0, cover.Width(), cover.Height(), nullptr, 0, 0, DSTINVERT);
  TBitmap temp;
  temp.Assign(&face);
  BitBlt(temp.Canvas(), 0, 0, cover.Width(), cover.Height(), &cover.Canvas(), 0, 0, SRCAND);
  BitBlt(cover.Canvas(), 0, 0, cover.Width(), cover.Height(), nullptr, 0, 0, DSTINVERT);
  canvas.SetCopyMode(cmSrcPaint);
  canvas.Draw(x, y, temp);
}

}  // namespace

void TSentence::DrawTo(TCanvas& Canvas, int32_t PlaceX, int32_t PlaceY, const TRect& Origin) {
  const int32_t X = int32_t(int64_t(Origin.Left) + PlaceX);
  const int32_t Y = int32_t(int64_t(Origin.Top) + PlaceY);
  // An emptied list may keep its strips, and the frame index outlives the frame; without a
  // frame to show there is nothing to draw.
  if (FrameIndex() < 0 || FrameIndex() >= FrameList().Count()) return;
  const TBitmap& face = FrameList().ImageStrip();
  TBitmap& cover = FrameList().MaskStrip();
  if (face.Empty() || cover.Empty()) return;
  TRect area;
  const TRect placed{X, Y, int32_t(int64_t(X) + cover.Width()), int32_t(int64_t(Y) + cover.Height())};
  if (!IntersectRect(area, placed, Canvas.EffectiveClip())) return;
  const bool masked = face.PixelFormat() == pf8bit && cover.PixelFormat() == pf1bit &&
                      face.Width() == cover.Width() && face.Height() == cover.Height() &&
                      MaskedCopyHandles(Canvas.Bitmap(), face) && &Canvas.Bitmap() != &cover &&
                      CopiesAreMaskedCopy(Canvas, face);
  if (masked) {
    const TMaskRuns& runs = FrameList().Runs().MaskRuns(cover);
    if (runs.TwoLevel(area.Top - Y, area.Bottom - Y)) {
      Canvas.NotifyDamage(MaskedCopy(Canvas.Bitmap(), X, Y, area, face, face.BoundsRect(), runs));
      return;
    }
  }
  DrawWithCopies(Canvas, X, Y, face, cover);
}
