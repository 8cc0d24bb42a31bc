/*
 * A push button that paints its own face on the form's control canvas and turns mouse, space-bar,
 * Enter/Escape and accelerator input into Click. Down_ holds the pressed look, and SetDown and
 * SetDefault repaint only when the value changes. Mouse presses rely on TControl's Clicked_ flag,
 * so dragging off the button raises it and releasing outside gives no click. Click hands
 * ModalResult to the parent form before the base class fires OnClick.
 */
#include "platform/core/Properties.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Style.h"

namespace {

// Distance in pixels from the button's outer edge to the focus rectangle drawn inside it.
constexpr int32_t kFocusInset = 4;

}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  Width_ = 75;
  Height_ = 25;
  TabStop_ = true;
  ParentColor_ = false;
  Color_ = clBtnFace;
}

void TButton::SetDefault(bool Value) {
  if (Value == Default_) return;
  Default_ = Value;
  Invalidate();
}

// A Default button also counts as active while the form's active control is not a button, or when
// it has no form, so Enter reaches it through DialogKey.
bool TButton::Active() const {
  if (Focused()) return true;
  if (!Default_) return false;
  TForm* form = ParentForm();
  return form == nullptr || dynamic_cast<TButton*>(form->ActiveControl()) == nullptr;
}

void TButton::SetDown(bool Value) {
  if (Value == Down_) return;
  Down_ = Value;
  Invalidate();
}

void TButton::Click() {
  // The form learns the result before the handler runs, which may still change it.
  TForm* form = ParentForm();
  if (form != nullptr && ModalResult_ != mrNone) form->SetModalResult(ModalResult_);
  TWinControl::Click();
}

// Escape clicks only Cancel buttons, and Shift is ignored for both keys.
bool TButton::DialogKey(uint16_t Key, TShiftState /*Shift*/) {
  if ((Key == VK_RETURN && Active()) || (Key == VK_ESCAPE && Cancel_)) {
    Click();
    return true;
  }
  return false;
}

// A zero char never matches, so captions without an accelerator never click here.
bool TButton::DialogChar(char Char) {
  if (Char == 0 || AcceleratorOf(Caption_) != Char) return false;
  Click();
  return true;
}

// Space only presses the button; the click comes on key up, and only if SpaceDown_ shows the press
// was seen here.
void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE) {
    SpaceDown_ = true;
    SetDown(true);
  }
}

void TButton::KeyUp(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key == VK_SPACE && SpaceDown_) {
    SpaceDown_ = false;
    SetDown(false);
    Click();
  }
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) SetDown(true);
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (Clicked_) SetDown(ClientRect().Contains(X, Y));
  TWinControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) SetDown(false);
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TButton::DoEnter() { TWinControl::DoEnter(); }

// Losing focus mid-press clears SpaceDown_, so a later space release does not click.
void TButton::DoExit() {
  SpaceDown_ = false;
  SetDown(false);
  TWinControl::DoExit();
}

void TButton::Paint() {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr) return;
  TRect area = FormRect();
  FillSolid(*canvas, area, clBtnFace);
  TRect face = area;
  // Active or pressed buttons get a one-pixel outer frame, and the face is drawn one pixel inside
  // it.
  if (Active() || Down_) {
    DrawFrame(*canvas, area, clWindowFrame);
    face = Inset(area, 1);
  }
  if (Down_) {
    DrawFrame(*canvas, face, clBtnShadow);
  } else {
    DrawRaisedEdge(*canvas, face);
  }
  canvas->Font().Assign(&Font_);
  int32_t width = CaptionWidth(Font_, Caption_, true);
  int32_t height = LineHeight(Font_);
  // Example: a 41-pixel caption on a 75-wide button starts at Left + 17, and one pixel further
  // right and down while pressed.
  int32_t x = area.Left + (area.Width() - width) / 2;
  int32_t y = area.Top + (area.Height() - height) / 2;
  if (Down_) {
    ++x;
    ++y;
  }
  if (Enabled_) {
    DrawCaption(*canvas, x, y, Caption_, true);
  } else {
    DrawDisabledCaption(*canvas, x, y, Caption_, true);
  }
  if (Focused()) DrawFocusRect(*canvas, Inset(area, kFocusInset));
}

const TPropertyTable& TButton::PublishedProperties() const {
  static const TPropertyTable Table =
      TProperties<TButton>(TWinControl::PublishedProperties())
          .Boolean("Default", &TButton::Default, &TButton::SetDefault)
          .Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel)
          .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
  return Table;
}
