/*
 * Draws the light-grey chrome from one-pixel solid fills. Each bevel or frame is four FillSolid
 * strips, and the raised and sunken edges stack two bevels, the inner one inset by a pixel.
 * Captions go through DrawCaptionIn, which writes the text with a clear brush and restores the
 * solid brush. It then underlines the accelerator letter by measuring the shown text up to that
 * letter and through it.
 */
#include "platform/ui/Style.h"

#include "platform/graphics/Text.h"
#include "platform/ui/Controls.h"

void FillSolid(TCanvas& Canvas, const TRect& Area, TColor Color) {
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Color);
  Canvas.FillRect(Area);
}

void DrawBevel(TCanvas& Canvas, const TRect& Area, TColor TopLeft, TColor BottomRight) {
  if (Area.IsEmpty()) return;
  // The top strip stops a pixel short of Right and the left strip a pixel short of Bottom, so the
  // BottomRight strips paint the top-right and bottom-left corners. For Area {0,0,4,4}, the top
  // fills x 0..2 and the right fills x 3 on every row.
  FillSolid(Canvas, {Area.Left, Area.Top, Area.Right - 1, Area.Top + 1}, TopLeft);
  FillSolid(Canvas, {Area.Left, Area.Top, Area.Left + 1, Area.Bottom - 1}, TopLeft);
  FillSolid(Canvas, {Area.Left, Area.Bottom - 1, Area.Right, Area.Bottom}, BottomRight);
  FillSolid(Canvas, {Area.Right - 1, Area.Top, Area.Right, Area.Bottom}, BottomRight);
}

void DrawFrame(TCanvas& Canvas, const TRect& Area, TColor Color) { DrawBevel(Canvas, Area, Color, Color); }

TRect Inset(const TRect& Area, int32_t By) {
  return {Area.Left + By, Area.Top + By, Area.Right - By, Area.Bottom - By};
}

void DrawRaisedEdge(TCanvas& Canvas, const TRect& Area) {
  DrawBevel(Canvas, Area, clBtnHighlight, clWindowFrame);
  DrawBevel(Canvas, Inset(Area, 1), clBtnFace, clBtnShadow);
}

void DrawSunkenEdge(TCanvas& Canvas, const TRect& Area) {
  DrawBevel(Canvas, Area, clBtnShadow, clBtnHighlight);
  DrawBevel(Canvas, Inset(Area, 1), clWindowFrame, clBtnFace);
}

void DrawFocusRect(TCanvas& Canvas, const TRect& Area, TColor Color) {
  if (Area.IsEmpty()) return;
  // Parity is counted from the top-left corner, so that corner is always set and neighbouring
  // pixels alternate along each side.
  auto dot = [&](int32_t x, int32_t y) {
    if (((x - Area.Left) + (y - Area.Top)) % 2 == 0) Canvas.SetPixels(x, y, Color);
  };
  for (int32_t x = Area.Left; x < Area.Right; ++x) {
    dot(x, Area.Top);
    dot(x, Area.Bottom - 1);
  }
  for (int32_t y = Area.Top + 1; y < Area.Bottom - 1; ++y) {
    dot(Area.Left, y);
    dot(Area.Right - 1, y);
  }
}

int32_t LineHeight(const TFont& Font) { return TextExtentOf(Font, "").cy; }

int32_t CaptionWidth(const TFont& Font, const std::string& Caption, bool ShowAccel) {
  return TextExtentOf(Font, ShowAccel ? StripAccelerator(Caption) : Caption).cx;
}

namespace {

// Where the accelerator's letter lies in the shown text: its byte offset, or npos.
size_t AcceleratorOffset(const std::string& Caption) {
  size_t shown = 0;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] != '&') {
      ++shown;
      continue;
    }
    if (i + 1 >= Caption.size()) break;
    // A doubled "&&" counts as one shown character and is skipped as a pair. So "&&a&b" counts '&'
    // and 'a', then returns 2 at the marked b.
    if (Caption[i + 1] == '&') {
      ++shown;
      ++i;
      continue;
    }
    return shown;
  }
  return std::string::npos;
}

void DrawCaptionIn(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption, bool ShowAccel,
                   TColor Color) {
  std::string shown = ShowAccel ? StripAccelerator(Caption) : Caption;
  Canvas.Font().SetColor(Color);
  Canvas.Brush().SetStyle(bsClear);
  Canvas.TextOut(X, Y, shown);
  Canvas.Brush().SetStyle(bsSolid);
  if (!ShowAccel) return;
  size_t offset = AcceleratorOffset(Caption);
  if (offset == std::string::npos || offset >= shown.size()) return;
  const TFont& font = Canvas.Font();
  // The underline runs from the width before the letter to the width through it, one pixel below
  // the ascent from Y. For X 10, widths 14 and 21, ascent 11 and Y 5, it fills x 24..30 on row 17.
  int32_t left = X + TextExtentOf(font, shown.substr(0, offset)).cx;
  int32_t right = X + TextExtentOf(font, shown.substr(0, offset + 1)).cx;
  int32_t baseline = Y + GetTextMetrics(font).Ascent + 1;
  FillSolid(Canvas, {left, baseline, right, baseline + 1}, Color);
}

}  // namespace

void DrawCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption, bool ShowAccel) {
  DrawCaptionIn(Canvas, X, Y, Caption, ShowAccel, Canvas.Font().Color());
}

void DrawDisabledCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption, bool ShowAccel) {
  TColor color = Canvas.Font().Color();
  // The highlight copy is drawn first, shifted down and right, and the shadow copy lands over it.
  // DrawCaptionIn overwrites the font colour, so it is saved above and restored below.
  DrawCaptionIn(Canvas, X + 1, Y + 1, Caption, ShowAccel, clBtnHighlight);
  DrawCaptionIn(Canvas, X, Y, Caption, ShowAccel, clBtnShadow);
  Canvas.Font().SetColor(color);
}
