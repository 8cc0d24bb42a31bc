// How keyboard and mouse input reaches the controls of a form.
//
// Keys: Tab, Enter and Esc are dialog keys, handled by the form before the focused control
// sees them unless the control wants them (Tab moves the focus, Enter clicks the default
// button, Esc the cancel button). Alt+letter clicks the control whose caption marks that
// letter. A key taken this way types no character. Everything else goes to the focused
// control, or to the form when nothing has the focus; Enter, Esc, Tab and Backspace then type
// their control characters, which the backend leaves to us.

#include "platform/ui/Application.h"
#include "platform/ui/StdCtrls.h"

namespace {

bool IsDialogKey(uint16_t key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
}

char ControlCharacterOf(uint16_t key) {
  switch (key) {
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: return 0;
  }
}

bool IsAsciiAlnum(uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char UpperAscii(uint32_t c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : char(c); }

TWinControl& KeyTarget(TForm& form) {
  TWinControl* active = form.ActiveControl();
  if (active != nullptr && active->CanFocus()) return *active;
  return form;
}

// Every control of the tree, parents before children, in joining order.
template <class F>
bool AnyControl(TWinControl& parent, F&& visit) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (visit(*control)) return true;
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
      if (AnyControl(*win, visit)) return true;
    }
  }
  return false;
}

bool HasTabStop(TForm& form) {
  return AnyControl(form, [](TControl& c) {
    auto* win = dynamic_cast<TWinControl*>(&c);
    return win != nullptr && win->TabStop() && win->CanFocus();
  });
}

// The deepest visible control at a point of the form's client area, or the form.
TControl& ControlAt(TForm& form, int32_t x, int32_t y) {
  TWinControl* parent = &form;
  for (;;) {
    TPoint origin = parent->FormOrigin();
    TControl* child = parent->ControlAtPos(x - origin.X, y - origin.Y);
    if (child == nullptr) return *parent;
    auto* win = dynamic_cast<TWinControl*>(child);
    if (win == nullptr) return *child;
    parent = win;
  }
}

bool EnabledChain(const TControl& control) {
  for (const TControl* c = &control; c != nullptr; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

}  // namespace

void TApplication::RouteKeyDown(TForm& Form, uint16_t Key, TShiftState Shift) {
  SuppressChars_ = (Shift & (ssAlt | ssCtrl)) != 0;
  TWinControl& target = KeyTarget(Form);
  if (IsDialogKey(Key) && !target.WantsKey(Key) && (Shift & (ssAlt | ssCtrl)) == 0) {
    if (FormDialogKey(Form, Key, Shift)) {
      SuppressChars_ = true;
      return;
    }
  }
  uint16_t key = Key;
  if (Form.KeyPreview() && &target != &Form) {
    Form.KeyDown(key, Shift);
    if (key == 0) return;
  }
  target.KeyDown(key, Shift);
  if ((Shift & ssAlt) != 0 && (Shift & ssCtrl) == 0 && IsAsciiAlnum(Key)) {
    FormDialogChar(Form, UpperAscii(Key));
    return;
  }
  if ((Shift & (ssAlt | ssCtrl)) == 0) {
    if (char c = ControlCharacterOf(Key)) RouteChar(Form, uint8_t(c));
  }
}

void TApplication::RouteKeyUp(TForm& Form, uint16_t Key, TShiftState Shift) {
  TWinControl& target = KeyTarget(Form);
  uint16_t key = Key;
  if (Form.KeyPreview() && &target != &Form) {
    Form.KeyUp(key, Shift);
    if (key == 0) return;
  }
  target.KeyUp(key, Shift);
}

void TApplication::RouteChar(TForm& Form, uint32_t CodePoint) {
  if (SuppressChars_) return;
  TWinControl& target = KeyTarget(Form);
  // A plain letter acts as an accelerator where it cannot be typed.
  if (!target.WantsChars() && IsAsciiAlnum(CodePoint) && FormDialogChar(Form, UpperAscii(CodePoint)))
    return;
  if (Form.KeyPreview() && &target != &Form && CodePoint <= 0xFF) {
    char c = char(CodePoint);
    Form.KeyPress(c);
    if (c == 0) return;
    CodePoint = uint8_t(c);
  }
  target.CharTyped(CodePoint);
}

bool TApplication::FormDialogKey(TForm& Form, uint16_t Key, TShiftState Shift) {
  if (Key == VK_TAB) {
    if (!HasTabStop(Form)) return false;
    Form.SelectNext((Shift & ssShift) == 0);
    return true;
  }
  return AnyControl(Form, [&](TControl& c) {
    auto* win = dynamic_cast<TWinControl*>(&c);
    return win != nullptr && win->Showing() && EnabledChain(*win) && win->DialogKey(Key, Shift);
  });
}

bool TApplication::FormDialogChar(TForm& Form, char Char) {
  return AnyControl(Form, [&](TControl& c) {
    if (!c.Showing() || !EnabledChain(c)) return false;
    if (auto* label = dynamic_cast<TLabel*>(&c)) {
      TWinControl* focus = label->FocusControl();
      if (label->ShowAccelChar() && focus != nullptr && AcceleratorOf(label->Caption()) == Char &&
          focus->CanFocus()) {
        focus->SetFocus();
        return true;
      }
      return false;
    }
    auto* win = dynamic_cast<TWinControl*>(&c);
    return win != nullptr && win->DialogChar(Char);
  });
}

void TApplication::RouteMouse(TForm& Form, const TInputEvent& Event) {
  TControl* target = Capture_;
  if (target == nullptr || target->ParentForm() != &Form) target = &ControlAt(Form, Event.X, Event.Y);
  if (!EnabledChain(*target)) return;
  TPoint origin = target->FormOrigin();
  int32_t x = Event.X - origin.X;
  int32_t y = Event.Y - origin.Y;
  MouseSubPixel_ = {Event.SubX, Event.SubY};
  switch (Event.Kind) {
    case TInputKind::MouseDown: {
      auto* win = dynamic_cast<TWinControl*>(target);
      if (win != nullptr && win != &Form && win->TabStop() && win->CanFocus()) win->SetFocus();
      Capture_ = target;
      target->MouseDown(Event.Button, Event.Shift, x, y);
      break;
    }
    case TInputKind::MouseMove:
      target->MouseMove(Event.Shift, x, y);
      break;
    case TInputKind::MouseUp:
      Capture_ = nullptr;
      target->MouseUp(Event.Button, Event.Shift, x, y);
      break;
    default:
      break;
  }
}
