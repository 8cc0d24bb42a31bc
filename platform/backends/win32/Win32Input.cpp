#include "platform/backends/win32/Win32Input.h"

#include "platform/backends/win32/WindowsApi.h"

namespace {

TShiftState KeyboardShift() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  return shift;
}

TShiftState MouseShift(WPARAM keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  return shift;
}

// The key's place on the keyboard (scan code and extended bit): the same key pressed and
// released whatever the layout makes of it.
int32_t ScanCodeOf(LPARAM lParam) { return int32_t((uintptr_t(lParam) >> 16) & 0x1FF); }

}  // namespace

// The window layer's virtual key codes are Windows' own.
void TWin32Input::Key(TWindowHandle Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  bool down = Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN;
  if (!Queue_.Admit(down ? TKeyGate::TKind::Down : TKeyGate::TKind::Up, ScanCodeOf(LParam))) return;
  TInputEvent event;
  event.Kind = down ? TInputKind::KeyDown : TInputKind::KeyUp;
  event.Window = Handle;
  event.Key = uint16_t(WParam);
  event.Shift = KeyboardShift();
  Push(event);
}

// Characters come as UTF-16 code units, one beyond the first plane as two. Keys that type
// control characters (Enter, Esc, Tab, Backspace) are already their KeyDown.
void TWin32Input::Char(TWindowHandle Handle, uintptr_t WParam) {
  if (!Queue_.Admit(TKeyGate::TKind::Text, 0)) return;
  auto unit = uint16_t(WParam);
  uint32_t code = unit;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    HighSurrogate_ = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (HighSurrogate_ == 0) return;
    code = 0x10000 + ((uint32_t(HighSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
  }
  HighSurrogate_ = 0;
  if (code < 0x20 || code == 0x7F) return;
  TInputEvent event;
  event.Kind = TInputKind::Char;
  event.Window = Handle;
  event.Char = code;
  Push(event);
}

void TWin32Input::Mouse(TWindowHandle Handle, HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TInputEvent event;
  event.Window = Handle;
  event.X = int16_t(LParam & 0xFFFF);
  event.Y = int16_t((LParam >> 16) & 0xFFFF);
  event.Shift = MouseShift(WParam);
  switch (Msg) {
    case WM_MOUSEMOVE:
      event.Kind = TInputKind::MouseMove;
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP:
      event.Button = mbLeft;
      break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP:
      event.Button = mbRight;
      break;
    default:
      event.Button = mbMiddle;
      break;
  }
  if (Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK) event.Shift |= ssDouble;
  if (Msg != WM_MOUSEMOVE) {
    bool down = Msg != WM_LBUTTONUP && Msg != WM_RBUTTONUP && Msg != WM_MBUTTONUP;
    event.Kind = down ? TInputKind::MouseDown : TInputKind::MouseUp;
    // The release comes to the window the button went down in, wherever the mouse is then.
    if (down) {
      SetCapture(Hwnd);
    } else if ((WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
      ReleaseCapture();
    }
  }
  Push(event);
}

// A close from the system menu, the close box or Alt+F4 is the window layer's to allow. The
// system's own screen saver is not started while this program runs: SC_SCREENSAVE goes to
// the window layer and no further.
bool TWin32Input::SysCommand(TWindowHandle Handle, uintptr_t WParam) {
  TInputEvent event;
  event.Window = Handle;
  switch (WParam & 0xFFF0) {
    case SC_CLOSE:
      event.Kind = TInputKind::Close;
      Push(event);
      return true;
    case SC_SCREENSAVE:
      event.Kind = TInputKind::SysCommand;
      event.Command = WParam;
      Push(event);
      return true;
    default:
      return false;
  }
}

// Key events that were queued, or are still held, while another window had the keyboard
// belong to that window: the new one never sees them (see TKeyGate).
void TWin32Input::MoveFocus(TWindowHandle Window) {
  Queue_.MoveFocus(Window, [this](TKeyGate& gate) { DiscardQueuedKeys(gate); });
}

void TWin32Input::KeysChangedHands() {
  Queue_.KeysChangedHands([this](TKeyGate& gate) { DiscardQueuedKeys(gate); });
}

void TWin32Input::DiscardQueuedKeys(TKeyGate& Gate) {
  HighSurrogate_ = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
      Gate.Discard(TKeyGate::TKind::Down, ScanCodeOf(msg.lParam));
    else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
      Gate.Discard(TKeyGate::TKind::Up, ScanCodeOf(msg.lParam));
  }
}
