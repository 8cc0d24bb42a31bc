#include "app/Tolvsent.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TransparentDraw.h"

TSentence::TSentence(TComponent* AOwner, TSpriteBox* Box, int32_t Depth) : TSprite(AOwner) {
  SetSpriteBox(Box);
  SetZ(Depth);
}

void TSentence::DrawTo(TCanvas& Canvas, int32_t PlaceX, int32_t PlaceY, const TRect& Origin) {
  const int32_t X = int32_t(int64_t(Origin.Left) + PlaceX);
  const int32_t Y = int32_t(int64_t(Origin.Top) + PlaceY);
  // An emptied list may keep its strips, and the frame index outlives the frame; without a
  // frame to show there is nothing to draw.
  if (FrameIndex() < 0 || FrameIndex() >= FrameList().Count()) return;
  TBitmap& face = FrameList().ImageStrip();
  TBitmap& cover = FrameList().MaskStrip();
  if (face.Empty() || cover.Empty()) return;
  TRect area;
  const TRect placed{X, Y, int32_t(int64_t(X) + cover.Width()), int32_t(int64_t(Y) + cover.Height())};
  if (!IntersectRect(area, placed, Canvas.EffectiveClip())) return;
  // The face shows where the cover is black and the canvas where it is white; the cover is
  // whatever the engraving has knocked out of it so far.
  FrameList().TransparentDraw().Draw(Canvas, X, Y, cover.Width(), cover.Height(), face,
                                     cover.BoundsRect(), cover, 0, 0, TMaskClear::KeepCanvas);
}
