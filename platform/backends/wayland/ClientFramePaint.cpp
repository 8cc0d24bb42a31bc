#include "platform/backends/wayland/ClientFramePaint.h"

#include <algorithm>

#include "platform/backends/wayland/ClientFrame.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

constexpr TColor kBorderColor = clBtnShadow;
constexpr TColor kBarColor = clHighlight;
constexpr TColor kTitleColor = clHighlightText;
// Gaps, in pixels: the title's from the bar's left end and from the close button, and the
// cross's from its button's edges.
constexpr int32_t kTitleIndent = 8;
constexpr int32_t kCrossInset = 8;

void Fill(TCanvas& Canvas, const TRect& Area, TColor Color) {
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Brush().SetColor(Color);
  Canvas.FillRect(Area);
}

// Two strokes two pixels wide, corner to corner of the button's middle square.
void DrawCross(TCanvas& Canvas, const TRect& Button, TColor Color) {
  int32_t side = std::min(Button.Width(), Button.Height()) - 2 * kCrossInset;
  if (side <= 1) return;
  int32_t left = Button.Left + (Button.Width() - side) / 2;
  int32_t top = Button.Top + (Button.Height() - side) / 2;
  Canvas.Pen().SetColor(Color);
  Canvas.Pen().SetWidth(1);
  for (int32_t thick = 0; thick < 2; ++thick) {
    Canvas.MoveTo(left + thick, top);
    Canvas.LineTo(left + side + thick, top + side);
    Canvas.MoveTo(left + side - 1 + thick, top);
    Canvas.LineTo(left - 1 + thick, top + side);
  }
}

}  // namespace

void PaintClientFrame(TBitmap& Target, const TClientFrame& Frame, const std::string& Title) {
  const TFrameLayout& layout = Frame.Layout();
  TCanvas& canvas = Target.Canvas();
  canvas.ResetClip();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kBorderColor);
  canvas.FrameRect(layout.Outer);
  Fill(canvas, layout.TitleBar, kBarColor);

  const TRect& close = layout.CloseButton;
  TColor cross = kTitleColor;
  if (Frame.ClosePressed()) {
    Fill(canvas, close, kBorderColor);
  } else if (Frame.CloseLit()) {
    Fill(canvas, close, clBtnFace);
    cross = clBtnText;
  }
  DrawCross(canvas, close, cross);

  // The title in the dialogs' font, bold, centred on the bar's height and cut short before
  // the close button.
  TRect titleArea{layout.TitleBar.Left + kTitleIndent, layout.TitleBar.Top, close.Left - kTitleIndent / 2,
                  layout.TitleBar.Bottom};
  if (titleArea.Width() <= 0 || Title.empty()) return;
  canvas.Font().SetStyle(fsBold);
  canvas.Font().SetColor(kTitleColor);
  canvas.Brush().SetStyle(bsClear);
  int32_t y = titleArea.Top + (titleArea.Height() - canvas.TextHeight(Title)) / 2;
  canvas.TextRect(titleArea, titleArea.Left, y, Title);
}
