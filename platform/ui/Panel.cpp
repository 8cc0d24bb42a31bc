/*
 * A panel control: a rectangle filled with Color_, up to two bevels (outer, then inner) and a
 * one-line caption placed by Alignment. The setters store a value and invalidate only when it
 * differs, so Paint redraws everything from the fields. PublishedProperties adds the three panel
 * fields to the parent class's table, so the form reader can set them by name.
 */
#include "platform/core/Properties.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Style.h"

// ParentColor_ is false so the panel keeps clBtnFace rather than taking its parent's colour.
TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  Width_ = 185;
  Height_ = 41;
  ParentColor_ = false;
  Color_ = clBtnFace;
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == BevelOuter_) return;
  BevelOuter_ = Value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
  if (Value == BevelInner_) return;
  BevelInner_ = Value;
  Invalidate();
}

void TPanel::SetAlignment(TAlignment Value) {
  if (Value == Alignment_) return;
  Alignment_ = Value;
  Invalidate();
}

namespace {

// Draws the cut on the area's edge and returns the area inset by one pixel, so the inner bevel
// nests inside the outer one. bvNone returns the area unchanged. bvSpace matches neither drawing
// branch but is still inset, leaving a one-pixel gap in the fill colour.
TRect DrawPanelBevel(TCanvas& canvas, const TRect& area, TBevelCut cut) {
  if (cut == bvNone) return area;
  if (cut == bvRaised) DrawBevel(canvas, area, clBtnHighlight, clBtnShadow);
  if (cut == bvLowered) DrawBevel(canvas, area, clBtnShadow, clBtnHighlight);
  return Inset(area, 1);
}

}  // namespace

void TPanel::Paint() {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr) return;
  TRect area = FormRect();
  FillSolid(*canvas, area, Color_);
  TRect inner = DrawPanelBevel(*canvas, area, BevelOuter_);
  // The result is not kept: the caption below is placed in the whole area, not in the bevel-inset
  // one.
  DrawPanelBevel(*canvas, inner, BevelInner_);
  if (Caption_.empty()) return;
  canvas->Font().Assign(&Font_);
  int32_t width = CaptionWidth(Font_, Caption_, true);
  // Centred unless justified. For example, area width 185 and caption width 61 give x = Left + 62.
  // Left and right justification sit 2 pixels in from the edge.
  int32_t x = area.Left + (area.Width() - width) / 2;
  if (Alignment_ == taLeftJustify) x = area.Left + 2;
  if (Alignment_ == taRightJustify) x = area.Right - 2 - width;
  // Vertical centring on one line height: height 41 and line height 13 put y at Top + 14.
  int32_t y = area.Top + (area.Height() - LineHeight(Font_)) / 2;
  if (Enabled_) {
    DrawCaption(*canvas, x, y, Caption_, true);
  } else {
    DrawDisabledCaption(*canvas, x, y, Caption_, true);
  }
}

// Function-local statics, built on the first call and shared by every panel after that.
const TPropertyTable& TPanel::PublishedProperties() const {
  static const TEnumNames bevels{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
  static const TEnumNames alignments{"taLeftJustify", "taRightJustify", "taCenter"};
  static const TPropertyTable Table =
      TProperties<TPanel>(TWinControl::PublishedProperties())
          .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bevels)
          .Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bevels)
          .Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, alignments);
  return Table;
}
