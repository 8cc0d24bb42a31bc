#pragma once
// Controls: the visual parts of a form. TControl has a place on its parent, colour, font,
// visibility and mouse events; TWinControl can hold other controls and take the keyboard
// focus; TGraphicControl is drawn by its parent and never takes the focus.
//
// Coordinates: Left and Top are relative to the parent's client area; X, Y of mouse events
// are relative to the control itself.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/Events.h"
#include "platform/ui/Messages.h"

class TWinControl;
class TForm;

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TControl : public TComponent {
  friend class TWinControl;

 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  const char* ClassName() const override { return "TControl"; }
  const TPropertyTable& PublishedProperties() const override;
  // A form file nests a control inside the control that is its parent.
  void SetParentComponent(TComponent* Parent) override;

  TWinControl* Parent() const { return Parent_; }
  virtual void SetParent(TWinControl* AParent);
  // The form this control is on (itself for a form), or nullptr.
  TForm* ParentForm() const;

  int32_t Left() const { return Left_; }
  int32_t Top() const { return Top_; }
  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  void SetLeft(int32_t Value) { SetBounds(Value, Top_, Width_, Height_); }
  void SetTop(int32_t Value) { SetBounds(Left_, Value, Width_, Height_); }
  void SetWidth(int32_t Value) { SetBounds(Left_, Top_, Value, Height_); }
  void SetHeight(int32_t Value) { SetBounds(Left_, Top_, Width_, Value); }
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return Bounds(Left_, Top_, Width_, Height_); }
  // The client area: for controls their whole size; a framed form leaves out the frame.
  virtual int32_t ClientWidth() const { return Width_; }
  virtual int32_t ClientHeight() const { return Height_; }
  virtual void SetClientWidth(int32_t Value) { SetWidth(Value); }
  virtual void SetClientHeight(int32_t Value) { SetHeight(Value); }
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // This control's client origin in the client coordinates of its form.
  TPoint FormOrigin() const;
  // This control's area in the client coordinates of its form.
  TRect FormRect() const;

  bool Visible() const { return Visible_; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so is every parent up to a visible form.
  bool Showing() const;

  bool Enabled() const { return Enabled_; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return Color_; }
  void SetColor(TColor Value);
  bool ParentColor() const { return ParentColor_; }
  void SetParentColor(bool Value);

  // Changing the font (also through its own setters) clears ParentFont.
  TFont& Font() { return Font_; }
  const TFont& Font() const { return Font_; }
  bool ParentFont() const { return ParentFont_; }
  void SetParentFont(bool Value);

  const std::string& Caption() const { return Caption_; }
  void SetCaption(const std::string& Value);

  // Marks the control's area for repainting at the next paint message of its form.
  virtual void Invalidate();
  // Paints the form's invalid area at once.
  void Update();
  void Repaint() {
    Invalidate();
    Update();
  }
  void Refresh() { Repaint(); }

  // The control's own message handling; the result goes back to the sender.
  intptr_t Perform(uint32_t Msg, uintptr_t WParam = 0, intptr_t LParam = 0);
  virtual void WndProc(TMessage& Message);

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // Called by the window layer with control-relative coordinates.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void Click();

  // Draws the control onto its form's surface; the window layer calls it during a paint
  // message, with the paint canvas clipped to the part that needs it.
  virtual void Paint() {}
  // Children of a TWinControl are painted after it; a graphic control has none.
  virtual void PaintTree(const TRect& Area);

 protected:
  // The canvas the window layer paints controls with (never the form's public Canvas, so
  // controls leave its font and brush alone); nullptr when the control is on no form.
  TCanvas* PaintCanvas() const;
  virtual void FontChanged();
  virtual void ColorChanged() { Invalidate(); }
  virtual void TextChanged() { Invalidate(); }
  virtual void EnabledChanged() { Invalidate(); }
  virtual void VisibleChanged();
  virtual void BoundsChanged() {}
  // Parent's font or colour changed: take it over when ParentFont / ParentColor say so.
  void ParentFontChanged();
  void ParentColorChanged();
  // The area on the form that a change of this control damages (old and new bounds).
  void InvalidateFormRect(const TRect& FormArea);

  TWinControl* Parent_ = nullptr;
  int32_t Left_ = 0;
  int32_t Top_ = 0;
  int32_t Width_ = 0;
  int32_t Height_ = 0;
  bool Visible_ = true;
  bool Enabled_ = true;
  TColor Color_ = clBtnFace;
  bool ParentColor_ = false;
  bool ParentFont_ = true;
  TFont Font_;
  std::string Caption_;
  bool Clicked_ = false;  // the mouse went down on the control and has not come up

 private:
  bool TakingParentFont_ = false;
};

// A control drawn by its parent, without a window and without the focus.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  const char* ClassName() const override { return "TGraphicControl"; }
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  const char* ClassName() const override { return "TWinControl"; }
  const TPropertyTable& PublishedProperties() const override;

  // Children in the order they joined: the painting order (later ones on top).
  int ControlCount() const { return int(Controls_.size()); }
  TControl* Controls(int Index) const;  // EListError outside 0..ControlCount-1
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // The topmost visible child at X, Y (client coordinates), or nullptr.
  TControl* ControlAtPos(int32_t X, int32_t Y) const;

  // Tab order among the windowed siblings: lower numbers first, ties in joining order.
  int TabOrder() const { return TabOrder_; }
  void SetTabOrder(int Value) { TabOrder_ = Value; }
  bool TabStop() const { return TabStop_; }
  void SetTabStop(bool Value) { TabStop_ = Value; }
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  // Showing and enabled (and every parent enabled).
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();

  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Keyboard input as the window layer routes it: the focused control gets it first.
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  // A whole typed character, beyond Latin-1 too; the default passes Latin-1 to KeyPress.
  virtual void CharTyped(uint32_t CodePoint);
  // Whether the control takes ordinary characters itself (an edit does); the others let
  // plain letters act as accelerators.
  virtual bool WantsChars() const { return false; }
  // Whether Key (VK_RETURN, VK_ESCAPE, VK_TAB, arrows) goes to the control rather than to
  // the form's dialog handling.
  virtual bool WantsKey(uint16_t /*Key*/) const { return false; }
  // Dialog handling: Enter and Esc for buttons, accelerators. True when taken.
  virtual bool DialogKey(uint16_t Key, TShiftState Shift);
  virtual bool DialogChar(char Char);

  // Focus changes, told by the form.
  virtual void DoEnter();
  virtual void DoExit();

  void PaintTree(const TRect& Area) override;
  // Paints the children that touch Area (form coordinates).
  void PaintChildren(const TRect& Area);

 protected:
  void FontChanged() override;
  void ColorChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;

  std::vector<TControl*> Controls_;  // not owned: the owner frees them
  int TabOrder_ = 0;
  bool TabStop_ = false;
  int JoinIndex_ = 0;  // tie-break for equal TabOrder values
  int NextJoinIndex_ = 0;
};

// The character after a single "&" in a caption, upper-cased, or 0 ("&&" is a literal "&").
char AcceleratorOf(const std::string& Caption);
// The caption as shown: "&&" becomes "&", a single "&" disappears.
std::string StripAccelerator(const std::string& Caption);
