/*
 * Drawing operations on the target bitmap. Rectangle copies go to BlitBitmap with CopyMode_, while
 * fills, frames, rectangles, pixels and lines write device values through FillSpan and PutPixel.
 * Each operation limits itself to EffectiveClip, the selected clip within the bitmap's bounds.
 * After writing, it reports the changed area once through NotifyDamage, which drops empty areas
 * and passes the rest to the bitmap's Changed. The pen position is state shared between MoveTo,
 * LineTo and Polyline.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/DeviceColor.h"

namespace {

// The source background colour of a bitmap drawn by Draw or StretchDraw: its own canvas's,
// white while it has none.
TColor BkColorOf(const TBitmap& bitmap) {
  // Canvas() is reached only through a non-const bitmap, so the const is cast away; only BkColor
  // is read.
  return bitmap.HasCanvas() ? const_cast<TBitmap&>(bitmap).Canvas().BkColor() : clWhite;
}

}  // namespace

TCanvas::TCanvas(TBitmap& target) : Target_(&target) {}

TRect TCanvas::ClipRect() const { return EffectiveClip(); }

void TCanvas::SetClipRect(const TRect& rect) {
  Clip_ = rect;
  HasClip_ = true;
}

void TCanvas::ResetClip() {
  Clip_ = TRect{};
  HasClip_ = false;
}

TRect TCanvas::EffectiveClip() const {
  const TRect bounds = Target_->BoundsRect();
  // Without a selected clip, the whole bitmap counts, or nothing when the bitmap has no area.
  if (!HasClip_) return bounds.IsEmpty() ? TRect{} : bounds;
  TRect clip;
  // A selected clip counts only where it overlaps the bitmap, so a clip reaching past the edges
  // never lets drawing outside the pixels.
  IntersectRect(clip, Clip_, bounds);
  return clip;
}

void TCanvas::NotifyDamage(const TRect& area) {
  if (area.IsEmpty()) return;
  Target_->Changed(area);
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
  // Sizes are taken as 64-bit differences so extreme coordinates cannot overflow; exchanged edges
  // give a negative size, which BlitBitmap mirrors, e.g. Left 10 and Right 0 give width -10.
  BlitBitmap(*this, Dest.Left, Dest.Top, int64_t(Dest.Right) - Dest.Left,
             int64_t(Dest.Bottom) - Dest.Top, &Source.Bitmap(), Source.BkColor(),
             SourceRect.Left, SourceRect.Top, int64_t(SourceRect.Right) - SourceRect.Left,
             int64_t(SourceRect.Bottom) - SourceRect.Top, CopyMode_);
}

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Graphic) {
  if (Graphic.Empty()) return;
  BlitBitmap(*this, X, Y, Graphic.Width(), Graphic.Height(), &Graphic, BkColorOf(Graphic), 0, 0,
             Graphic.Width(), Graphic.Height(), CopyMode_);
}

void TCanvas::StretchDraw(const TRect& Dest, const TBitmap& Graphic) {
  if (Graphic.Empty()) return;
  // The whole graphic is stretched to Dest, so sizes differing from the graphic's scale it.
  BlitBitmap(*this, Dest.Left, Dest.Top, int64_t(Dest.Right) - Dest.Left,
             int64_t(Dest.Bottom) - Dest.Top, &Graphic, BkColorOf(Graphic), 0, 0,
             Graphic.Width(), Graphic.Height(), CopyMode_);
}

namespace {

// Fills rect within clip with one device value and reports the area filled.
TRect FillClipped(TBitmap& bitmap, const TRect& rect, const TRect& clip, uint32_t value) {
  TRect area;
  // No overlap gives the empty rectangle, which NotifyDamage then ignores.
  if (!IntersectRect(area, rect, clip)) return TRect{};
  for (int32_t y = area.Top; y < area.Bottom; ++y) FillSpan(bitmap, y, area.Left, area.Right, value);
  return area;
}

}  // namespace

void TCanvas::FillRect(const TRect& rect) {
  if (Brush_.Style() == bsClear) return;
  // The colour is converted to the target's device value once for all rows.
  NotifyDamage(FillClipped(*Target_, rect, EffectiveClip(), DeviceValue(*Target_, Brush_.Color())));
}

namespace {

// The one-pixel border just inside rect, in the given device value.
void FillBorder(TBitmap& target, const TRect& rect, const TRect& clip, uint32_t value) {
  // Four strips: top, bottom, left, right. Corners are written twice with the same value, which is
  // harmless; a rect one pixel wide gives the same column twice.
  FillClipped(target, {rect.Left, rect.Top, rect.Right, rect.Top + 1}, clip, value);
  FillClipped(target, {rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, clip, value);
  FillClipped(target, {rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, clip, value);
  FillClipped(target, {rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, clip, value);
}

}  // namespace

void TCanvas::FrameRect(const TRect& rect) {
  if (Brush_.Style() == bsClear || rect.IsEmpty()) return;
  const TRect clip = EffectiveClip();
  const uint32_t value = DeviceValue(*Target_, Brush_.Color());
  FillBorder(*Target_, rect, clip, value);
  TRect area;
  // The damage is the whole rect within the clip, not just the border, so it is reported in one
  // call.
  IntersectRect(area, rect, clip);
  NotifyDamage(area);
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // Corners in any order are normalised, e.g. (5, 5, 1, 1) becomes {1, 1, 5, 5}.
  TRect rect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
  if (rect.IsEmpty()) return;
  const TRect clip = EffectiveClip();
  const bool outline = Pen_.Style() != psClear;
  if (Brush_.Style() != bsClear) {
    // Without an outline the filled area ends one pixel short, as the classic renderer does.
    TRect inside = outline ? rect : TRect{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
    FillClipped(*Target_, inside, clip, DeviceValue(*Target_, Brush_.Color()));
  }
  if (outline) {
    const uint32_t value = DeviceValue(*Target_, Pen_.Color());
    FillBorder(*Target_, rect, clip, value);
  }
  TRect area;
  IntersectRect(area, rect, clip);
  NotifyDamage(area);
}

// Reading ignores the clip.
TColor TCanvas::Pixels(int32_t x, int32_t y) const { return Target_->PixelColor(x, y); }

void TCanvas::SetPixels(int32_t x, int32_t y, TColor color) {
  if (!EffectiveClip().Contains(x, y)) return;
  PutPixel(*Target_, x, y, DeviceValue(*Target_, color));
  NotifyDamage({x, y, x + 1, y + 1});
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
  const TPoint from = PenPos_;
  PenPos_ = {X, Y};
  // The pen moves even when nothing is drawn, so the next LineTo starts here.
  if (Pen_.Style() == psClear || (from.X == X && from.Y == Y)) return;
  const TRect clip = EffectiveClip();
  TRect reach;
  // The line's bounding box includes both end points (hence +1); a line wholly outside the clip
  // skips the walk.
  if (!IntersectRect(reach, clip,
                     {std::min(from.X, X), std::min(from.Y, Y), std::max(from.X, X) + 1,
                      std::max(from.Y, Y) + 1}))
    return;
  const uint32_t value = DeviceValue(*Target_, Pen_.Color());
  // Bresenham from the start towards the end point, which itself stays undrawn so that
  // joined lines do not draw their common points twice.
  const int64_t dx = std::abs(int64_t(X) - from.X), dy = -std::abs(int64_t(Y) - from.Y);
  const int32_t sx = from.X < X ? 1 : -1, sy = from.Y < Y ? 1 : -1;
  int64_t error = dx + dy;
  int32_t x = from.X, y = from.Y;
  TRect drawn{};
  // From (0, 0) to (3, 1): dx 3, dy -1 and error 2 plot (0, 0), (1, 0) and (2, 1), then reach (3,
  // 1) and stop.
  while (x != X || y != Y) {
    if (clip.Contains(x, y)) {
      PutPixel(*Target_, x, y, value);
      // Only pixels inside the clip grow drawn; if none fall inside, drawn stays the empty
      // rectangle it started as.
      UnionRect(drawn, drawn, {x, y, x + 1, y + 1});
    }
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  NotifyDamage(drawn);
}

void TCanvas::Polyline(std::initializer_list<TPoint> points) { Polyline(points.begin(), points.size()); }

void TCanvas::Polyline(const TPoint* points, size_t count) {
  if (count == 0) return;
  // A polyline leaves the pen position where it was.
  const TPoint kept = PenPos_;
  // Each LineTo leaves its end undrawn, so inner vertices are drawn as the start of the next
  // segment but the last point is not; a single point draws nothing.
  MoveTo(points[0].X, points[0].Y);
  for (size_t i = 1; i < count; ++i) LineTo(points[i].X, points[i].Y);
  PenPos_ = kept;
}
