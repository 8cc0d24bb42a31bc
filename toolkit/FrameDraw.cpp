// Drawing a frame: the hottest path of every sprite, run for each sprite in each redrawn
// area. It allocates nothing and touches no pixel outside the strips; the masks it uses were
// made when the frames were added, read or recoloured.

#include <cmath>
#include <cstring>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/TransparentDraw.h"
#include "toolkit/Sprframe.h"

namespace {

constexpr TReal48 kUnitScale{{0x81, 0, 0, 0, 0, 0}};
constexpr int32_t kMaxDrawnSize = int32_t(1) << 30;

// size x scale, rounded to the nearest integer with halves going to the even neighbour. The
// product is exact in the wide type, so a half is really a half (1.5 x 55 = 82.5 gives 82).
int32_t ScaledSize(int32_t size, const TReal48& scale) {
  const long double product = static_cast<long double>(size) * scale.ToDouble();
  const long double rounded = std::nearbyintl(product);
  if (rounded > kMaxDrawnSize) return kMaxDrawnSize;
  if (rounded < -kMaxDrawnSize) return -kMaxDrawnSize;
  return int32_t(rounded);
}

// Where the part [from, to) of a frame edge of length size lands on a destination edge of
// length drawn that starts at origin; a mirrored edge counts from its far end.
struct TSpan {
  int32_t Start;
  int32_t Length;  // negative: drawn in reverse order
};
TSpan MapSpan(int32_t origin, int32_t drawn, int32_t size, int32_t from, int32_t to, bool mirror) {
  int64_t a = origin, b = int64_t(origin) + drawn;
  if (from != 0 || to != size) {
    a = origin + int64_t(from) * drawn / size;
    b = origin + int64_t(to) * drawn / size;
  }
  if (mirror) {
    // The same pixels, taken from the other end of the destination edge.
    const int64_t far = int64_t(origin) * 2 + drawn;
    a = far - a;
    b = far - b;
  }
  return {int32_t(a), int32_t(b - a)};
}

bool Touches(const TSpan& x, const TSpan& y, const TRect& clip) {
  const int32_t left = x.Length < 0 ? x.Start + x.Length : x.Start;
  const int32_t top = y.Length < 0 ? y.Start + y.Length : y.Start;
  TRect area = Bounds(left, top, x.Length < 0 ? -x.Length : x.Length, y.Length < 0 ? -y.Length : y.Length);
  TRect common;
  return IntersectRect(common, area, clip);
}

}  // namespace

void TFrame::Draw(TCanvas& Canvas, int32_t X, int32_t Y, bool Transparent) {
  DrawEx(Canvas, X, Y, false, false, Transparent, kUnitScale);
}

void TFrame::DrawEx(TCanvas& Canvas, int32_t X, int32_t Y, bool MirrorX, bool MirrorY,
                    bool Transparent, const TReal48& Scale) {
  int32_t w = FrameWidth();
  int32_t h = FrameHeight();
  if (std::memcmp(Scale.Bytes, kUnitScale.Bytes, sizeof Scale.Bytes) != 0) {
    w = ScaledSize(w, Scale);
    h = ScaledSize(h, Scale);
  }
  if (w == 0 || h == 0) return;

  // Only the part of the frame inside the strips is drawn, where it would be drawn.
  TIOBitmap& image = ImageStrip();
  TIOBitmap& mask = MaskStrip();
  const TRect frame = FrameRect();
  TRect src;
  if (!IntersectRect(src, frame, image.BoundsRect()) || !IntersectRect(src, src, mask.BoundsRect())) {
    return;
  }
  const TSpan x = MapSpan(X, w, frame.Width(), src.Left - frame.Left, src.Right - frame.Left, MirrorX);
  const TSpan y = MapSpan(Y, h, frame.Height(), src.Top - frame.Top, src.Bottom - frame.Top, MirrorY);
  if (x.Length == 0 || y.Length == 0 || !Touches(x, y, Canvas.EffectiveClip())) return;

  if (!Transparent) {
    Canvas.SetCopyMode(SRCCOPY);
    StretchBlt(Canvas, x.Start, y.Start, x.Length, y.Length, &image.Canvas(), src.Left, src.Top, src.Width(),
               src.Height(), SRCCOPY);
    return;
  }
  // The mask must expand white to white and black to black whatever the caller set; the
  // canvas ends as the two raster copies that define the draw would leave it.
  const TColor bk = Canvas.BkColor(), text = Canvas.TextColor();
  Canvas.SetBkColor(clWhite);
  Canvas.SetTextColor(clBlack);
  FrameList_->TransparentDraw().Draw(Canvas, x.Start, y.Start, x.Length, y.Length, image, src, mask,
                                     src.Left, src.Top, TMaskClear::OrImage);
  Canvas.SetBkColor(bk);
  Canvas.SetTextColor(text);
  Canvas.SetCopyMode(SRCPAINT);
}
