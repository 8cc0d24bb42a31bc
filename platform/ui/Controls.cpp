/*
 * Base control tree: TControl keeps bounds, visibility, colour, font and caption, and TWinControl
 * adds child lists, tab order, focus and key handling. Positions are relative to the parent;
 * FormRect sums origins up to the form, and every repaint request goes to the parent form as a
 * form rectangle, which the form later paints by calling PaintTree down the tree. Colour and font
 * flow from parent to child through ParentColorChanged and ParentFontChanged while ParentColor_ or
 * ParentFont_ is set, and setting either directly clears the flag. Focus lives in the form's
 * ActiveControl, so removing, hiding or destroying the focused control clears it.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include "platform/core/Properties.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"

// --- TControl -------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  ParentColor_ = true;
  // Any font change except one made while copying the parent's font stops this control following
  // the parent's font, then repaints.
  Font_.OnChange = [this] {
    if (!TakingParentFont_) ParentFont_ = false;
    FontChanged();
  };
}

// Application is told first so it can drop its references; detaching then repaints the area the
// control covered and takes it out of its parent's list.
TControl::~TControl() {
  Application.ControlDestroyed(this);
  if (Parent_ != nullptr) SetParent(nullptr);
}

// Parents that are not windowed controls are ignored and the current parent is kept.
void TControl::SetParentComponent(TComponent* Parent) {
  if (auto* win = dynamic_cast<TWinControl*>(Parent)) SetParent(win);
}

// The old area is invalidated before removal, since once detached the control has no form to send
// it to; after insertion the control takes the new parent's font and colour if it follows them.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == Parent_) return;
  if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
  if (Parent_ != nullptr) {
    InvalidateFormRect(FormRect());
    Parent_->RemoveControl(this);
  }
  Parent_ = AParent;
  if (Parent_ != nullptr) {
    Parent_->InsertControl(this);
    ParentFontChanged();
    ParentColorChanged();
    Invalidate();
  }
}

// Starts at this control itself, so a form returns itself; a control under no form gets nullptr
// and then cannot paint or take focus.
TForm* TControl::ParentForm() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent_) {
    if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
  }
  return nullptr;
}

// Negative sizes are clamped to zero. Old and new areas are both invalidated: moving a 75x25
// control from (10,10) to (100,10) repaints both rectangles.
void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == Left_ && ATop == Top_ && AWidth == Width_ && AHeight == Height_) return;
  TRect old = FormRect();
  Left_ = ALeft;
  Top_ = ATop;
  Width_ = AWidth;
  Height_ = AHeight;
  InvalidateFormRect(old);
  Invalidate();
  BoundsChanged();
}

// A form is the origin of its own coordinates. Example: a button at (8,8) inside a panel at
// (16,40) on a form has origin (24,48).
TPoint TControl::FormOrigin() const {
  if (dynamic_cast<const TForm*>(this) != nullptr) return {0, 0};
  TPoint origin{Left_, Top_};
  if (Parent_ != nullptr) {
    TPoint parent = Parent_->FormOrigin();
    origin.X += parent.X;
    origin.Y += parent.Y;
  }
  return origin;
}

// The size comes from ClientWidth and ClientHeight, not Width and Height.
TRect TControl::FormRect() const {
  TPoint origin = FormOrigin();
  return Bounds(origin.X, origin.Y, ClientWidth(), ClientHeight());
}

void TControl::SetVisible(bool Value) {
  if (Value == Visible_) return;
  Visible_ = Value;
  VisibleChanged();
}

void TControl::VisibleChanged() { InvalidateFormRect(FormRect()); }

// Every control up to and including the first form must be visible; a chain that never reaches a
// form is not showing.
bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent_) {
    if (!c->Visible_) return false;
    if (dynamic_cast<const TForm*>(c) != nullptr) return true;
  }
  return false;
}

void TControl::SetEnabled(bool Value) {
  if (Value == Enabled_) return;
  Enabled_ = Value;
  EnabledChanged();
}

// Setting a colour explicitly stops the control following its parent's colour.
void TControl::SetColor(TColor Value) {
  if (Value == Color_) return;
  Color_ = Value;
  ParentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (Value == ParentColor_) return;
  ParentColor_ = Value;
  ParentColorChanged();
}

// Returns early unless the control follows its parent's colour and the colour actually differs, so
// repeated calls cause no repaint or child cascade.
void TControl::ParentColorChanged() {
  if (!ParentColor_ || Parent_ == nullptr || Parent_->Color() == Color_) return;
  Color_ = Parent_->Color();
  ColorChanged();
}

void TControl::SetParentFont(bool Value) {
  if (Value == ParentFont_) return;
  ParentFont_ = Value;
  ParentFontChanged();
}

// TakingParentFont_ keeps the font's OnChange from clearing ParentFont_ while the parent's font is
// copied in.
void TControl::ParentFontChanged() {
  if (!ParentFont_ || Parent_ == nullptr) return;
  TakingParentFont_ = true;
  Font_.Assign(&Parent_->Font());
  TakingParentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() { Invalidate(); }

void TControl::SetCaption(const std::string& Value) {
  if (Value == Caption_) return;
  Caption_ = Value;
  TextChanged();
}

void TControl::Invalidate() { InvalidateFormRect(FormRect()); }

void TControl::InvalidateFormRect(const TRect& FormArea) {
  if (TForm* form = ParentForm()) form->InvalidateRect(FormArea);
}

// Paints synchronously only when the form is visible and has pending invalid area; otherwise it
// does nothing.
void TControl::Update() {
  TForm* form = ParentForm();
  if (form != nullptr && form->Visible() && form->NeedsPaint()) form->PaintNow();
}

// The message starts with Result 0, and whatever WndProc leaves there is returned; the base
// WndProc ignores every message.
intptr_t TControl::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& /*Message*/) {}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) Clicked_ = true;
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

// A click needs a left press seen by this control and a left release inside the client rectangle,
// and OnMouseUp runs before Click. Clicked_ is cleared on every left release, so a stray release
// never clicks.
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  bool clicked = Clicked_ && Button == mbLeft && ClientRect().Contains(X, Y);
  if (Button == mbLeft) Clicked_ = false;
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  if (clicked) Click();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Invisible controls and controls that do not overlap Area are skipped; otherwise the canvas is
// clipped to the overlap before Paint.
void TControl::PaintTree(const TRect& Area) {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr || !Visible_) return;
  TRect clip;
  if (!IntersectRect(clip, FormRect(), Area)) return;
  canvas->SetClipRect(clip);
  Paint();
}

TCanvas* TControl::PaintCanvas() const {
  TForm* form = ParentForm();
  return form != nullptr ? &form->ControlCanvas() : nullptr;
}

const TPropertyTable& TControl::PublishedProperties() const {
  static const TEnumNames alignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
  static const TEnumNames fontStyles{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  // Charset names map to explicit numbers. Font.Charset, Align, ShowHint, ParentShowHint and Hint
  // have setters that discard the value, and entries with a nullptr getter, such as ClientWidth
  // and Font.Size, can only be written.
  static const TEnumNames charsets{{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2},
                                   {"OEM_CHARSET", 255}};
  static const TPropertyTable Table =
      TProperties<TControl>(TComponent::PublishedProperties())
          .Integer("Left", &TControl::Left, &TControl::SetLeft)
          .Integer("Top", &TControl::Top, &TControl::SetTop)
          .Integer("Width", &TControl::Width, &TControl::SetWidth)
          .Integer("Height", &TControl::Height, &TControl::SetHeight)
          .Integer("ClientWidth", nullptr, [](TControl& c, int32_t v) { c.SetClientWidth(v); })
          .Integer("ClientHeight", nullptr, [](TControl& c, int32_t v) { c.SetClientHeight(v); })
          .Boolean("Visible", &TControl::Visible, [](TControl& c, bool v) { c.SetVisible(v); })
          .Boolean("Enabled", &TControl::Enabled, [](TControl& c, bool v) { c.SetEnabled(v); })
          .Color("Color", &TControl::Color, &TControl::SetColor)
          .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
          // The font's parts are published here by their dotted names, as form files store them.
          .String("Font.Name", [](const TControl& c) { return c.Font().Name(); },
                  [](TControl& c, const std::string& v) { c.Font().SetName(v); })
          .Integer("Font.Height", [](const TControl& c) { return c.Font().Height(); },
                   [](TControl& c, int32_t v) { c.Font().SetHeight(v); })
          .Integer("Font.Size", nullptr, [](TControl& c, int32_t v) { c.Font().SetSize(v); })
          .Color("Font.Color", [](const TControl& c) { return c.Font().Color(); },
                 [](TControl& c, TColor v) { c.Font().SetColor(v); })
          .Set("Font.Style", [](const TControl& c) { return c.Font().Style(); },
               [](TControl& c, uint32_t v) { c.Font().SetStyle(v); }, fontStyles)
          .Enum("Font.Charset", nullptr, [](TControl&, int) {}, charsets)
          .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
          .String("Caption", &TControl::Caption, &TControl::SetCaption)
          .Enum("Align", nullptr, [](TControl&, int) {}, alignNames)
          .Boolean("ShowHint", nullptr, [](TControl&, bool) {})
          .Boolean("ParentShowHint", nullptr, [](TControl&, bool) {})
          .String("Hint", nullptr, [](TControl&, const std::string&) {})
          .Event("OnClick", &TControl::OnClick)
          .Event("OnMouseDown", &TControl::OnMouseDown)
          .Event("OnMouseMove", &TControl::OnMouseMove)
          .Event("OnMouseUp", &TControl::OnMouseUp);
  return Table;
}

// --- TGraphicControl ------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

// --- TWinControl ----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// If the form's focus points at this control it is cleared, unless this control is the form
// itself.
TWinControl::~TWinControl() {
  if (TForm* form = ParentForm(); form != nullptr && form != this && form->ActiveControl() == this)
    form->SetActiveControl(nullptr);
  // Children that outlive their parent (another owner frees them) no longer refer to it.
  for (TControl* child : Controls_) child->Parent_ = nullptr;
  Controls_.clear();
}

TControl* TWinControl::Controls(int Index) const {
  // Indexes outside 0..ControlCount()-1 throw EListError.
  if (Index < 0 || Index >= ControlCount()) throw EListError();
  return Controls_[size_t(Index)];
}

// Duplicates are ignored. A windowed child gets a rising JoinIndex_ and a TabOrder_ one less than
// the tab list size, which already includes it: adding a third windowed child gives TabOrder_ 2,
// placing it last.
void TWinControl::InsertControl(TControl* Control) {
  if (std::find(Controls_.begin(), Controls_.end(), Control) != Controls_.end()) return;
  Controls_.push_back(Control);
  if (auto* win = dynamic_cast<TWinControl*>(Control)) {
    win->JoinIndex_ = NextJoinIndex_++;
    win->TabOrder_ = int(TabList().size()) - 1;
  }
}

// If the removed windowed control held the form's focus, the focus is cleared.
void TWinControl::RemoveControl(TControl* Control) {
  Controls_.erase(std::remove(Controls_.begin(), Controls_.end(), Control), Controls_.end());
  if (auto* win = dynamic_cast<TWinControl*>(Control)) {
    TForm* form = ParentForm();
    if (form != nullptr && form->ActiveControl() == win) form->SetActiveControl(nullptr);
  }
}

// Children are searched from last added to first, so later children win over earlier ones; X and Y
// are compared with each visible child's BoundsRect.
TControl* TWinControl::ControlAtPos(int32_t X, int32_t Y) const {
  // Windowed children lie above the ones their parent draws.
  for (bool windowed : {true, false}) {
    for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it) {
      TControl* c = *it;
      if ((dynamic_cast<TWinControl*>(c) != nullptr) != windowed) continue;
      if (c->Visible() && c->BoundsRect().Contains(X, Y)) return c;
    }
  }
  return nullptr;
}

// The sort is stable, and equal TabOrder_ values fall back to JoinIndex_, that is, to the order
// the children were inserted.
std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> list;
  for (TControl* c : Controls_)
    if (auto* win = dynamic_cast<TWinControl*>(c)) list.push_back(win);
  std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->TabOrder_ != b->TabOrder_ ? a->TabOrder_ < b->TabOrder_ : a->JoinIndex_ < b->JoinIndex_;
  });
  return list;
}

// The control must be showing, and it and every parent up the chain must be enabled.
bool TWinControl::CanFocus() const {
  if (!Showing()) return false;
  for (const TControl* c = this; c != nullptr; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  TForm* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

// Controls under no form ignore the call; focusing the form itself only clears its active control.
void TWinControl::SetFocus() {
  TForm* form = ParentForm();
  if (form == nullptr) return;
  if (form == this) {
    form->SetActiveControl(nullptr);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->SetActiveControl(this);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// Code points above 0xFF are dropped; others go to KeyPress as a single char, and any change the
// handler makes to it is not used further.
void TWinControl::CharTyped(uint32_t CodePoint) {
  if (CodePoint > 0xFF) return;
  char c = char(CodePoint);
  KeyPress(c);
}

bool TWinControl::DialogKey(uint16_t /*Key*/, TShiftState /*Shift*/) { return false; }
bool TWinControl::DialogChar(char /*Char*/) { return false; }

void TWinControl::DoEnter() {
  Invalidate();
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  Invalidate();
  if (OnExit) OnExit(this);
}

// Children are painted after this control, inside the same clipped area, so they appear on top of
// it.
void TWinControl::PaintTree(const TRect& Area) {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr || !Visible_) return;
  TRect clip;
  if (!IntersectRect(clip, FormRect(), Area)) return;
  canvas->SetClipRect(clip);
  Paint();
  PaintChildren(clip);
}

void TWinControl::PaintChildren(const TRect& Area) {
  // Children drawn by the parent first, windowed children above them, as windows would lie.
  for (bool windowed : {false, true}) {
    for (TControl* c : Controls_) {
      if ((dynamic_cast<TWinControl*>(c) != nullptr) == windowed) c->PaintTree(Area);
    }
  }
}

// Each child copies the new font only if it follows its parent's font, and the same cascade then
// repeats further down.
void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : Controls_) c->ParentFontChanged();
}

// Each child copies the colour only if it follows its parent's colour and differs from it.
void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : Controls_) c->ParentColorChanged();
}

// Hiding a control that is, or contains, the focused control clears the form's focus; hiding the
// form itself leaves focus alone.
void TWinControl::VisibleChanged() {
  TControl::VisibleChanged();
  TForm* form = ParentForm();
  if (!Visible_ && form != nullptr && form != this) {
    TWinControl* active = form->ActiveControl();
    for (TControl* c = active; c != nullptr; c = c->Parent()) {
      if (c == this) {
        form->SetActiveControl(nullptr);
        break;
      }
    }
  }
}

// Children repaint as well as this control when its enabled state changes.
void TWinControl::EnabledChanged() {
  TControl::EnabledChanged();
  for (TControl* c : Controls_) c->Invalidate();
}

const TPropertyTable& TWinControl::PublishedProperties() const {
  static const TPropertyTable Table =
      TProperties<TWinControl>(TControl::PublishedProperties())
          .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
          .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
          .Event("OnKeyDown", &TWinControl::OnKeyDown)
          .Event("OnKeyPress", &TWinControl::OnKeyPress)
          .Event("OnKeyUp", &TWinControl::OnKeyUp)
          .Event("OnEnter", &TWinControl::OnEnter)
          .Event("OnExit", &TWinControl::OnExit);
  return Table;
}

// --- Accelerators ---------------------------------------------------------------------------

char AcceleratorOf(const std::string& Caption) {
  // Returns the character after the first single '&', with ASCII lowercase raised to uppercase;
  // "&&" is a literal ampersand and is skipped. Example: "Save &as" gives 'A', while "A&&B" and a
  // trailing '&' give 0.
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = Caption[i + 1];
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  }
  return 0;
}

// Single '&' markers are dropped and "&&" becomes one '&': "&Save && Exit" shows as "Save & Exit",
// and a trailing '&' is dropped.
std::string StripAccelerator(const std::string& Caption) {
  std::string shown;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        shown += '&';
        ++i;
      }
      continue;
    }
    shown += Caption[i];
  }
  return shown;
}
