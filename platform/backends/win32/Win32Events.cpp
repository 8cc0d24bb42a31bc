// The message loop and input: the window procedure turns the system's messages into the
// program's events, and WaitEvent pumps the thread's queue until one is there or the
// deadline comes.
#include <algorithm>

#include "platform/backends/win32/Win32Backend.h"
#include "platform/backends/win32/WindowsApi.h"
#include "platform/backends/win32/Win32WindowClass.h"

namespace {

// The longest single wait; a longer one is made of several, which changes nothing.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;
// How often the host window is looked at while the program draws into it: its end and its
// size are not told to the program whose window sits inside it.
constexpr int64_t kHostWatchMs = 250;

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

LRESULT CALLBACK Win32WindowProcedure(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(LParam);
    SetWindowLongPtrW(Hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* backend = reinterpret_cast<TWin32Backend*>(GetWindowLongPtrW(Hwnd, GWLP_USERDATA));
  if (backend == nullptr) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  return backend->HandleMessage(Hwnd, Msg, WParam, LParam);
}

intptr_t TWin32Backend::HandleMessage(HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TWindowHandle handle = HandleOf(Hwnd);
  TWindow* window = Find(handle);
  if (window == nullptr) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  switch (Msg) {
    case WM_PAINT:
      Paint(*window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_KEYDOWN:
    case WM_KEYUP:
      TranslateKey(handle, Msg, WParam, LParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // With Alt, or F10: the program sees the key, and the system still makes Alt+F4 a close.
      TranslateKey(handle, Msg, WParam, LParam);
      break;
    case WM_CHAR:
      TranslateChar(handle, WParam);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      TranslateMouse(handle, Msg, WParam, LParam);
      return 0;
    case WM_SETFOCUS:
      MoveFocus(handle);
      return 0;
    case WM_KILLFOCUS:
      // The keyboard went to another program.
      if (Input_.Focus() == handle && HandleOf(reinterpret_cast<HWND>(WParam)) == 0) MoveFocus(0);
      return 0;
    case WM_CLOSE: {
      // The window layer decides; the saver refuses.
      TInputEvent close;
      close.Kind = TInputKind::Close;
      close.Window = handle;
      Push(close);
      return 0;
    }
    case WM_SYSCOMMAND:
      if (TranslateSysCommand(handle, WParam)) return 0;
      break;
    case WM_DISPLAYCHANGE:
      if (ReadScreen() && Host_ == nullptr) {
        TInputEvent change;
        change.Kind = TInputKind::DisplayChange;
        Push(change);
      }
      return 0;
    case WM_DESTROY:
      // Only the system destroys a window still in the map: a host window's child goes with
      // the host.
      window->Hwnd = nullptr;
      // A dialog goes with the caller that owns it, and the program with them.
      if (window->Owned) {
        TInputEvent quit;
        quit.Kind = TInputKind::Quit;
        Push(quit);
      } else if (window->Hosted && !HostGone_) {
        HostGone_ = true;
        TInputEvent quit;
        quit.Kind = TInputKind::Quit;
        Push(quit);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Hwnd, Msg, WParam, LParam);
}

// The window layer's virtual key codes are Windows' own.
void TWin32Backend::TranslateKey(TWindowHandle Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  bool down = Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN;
  if (!Input_.Admit(down ? TKeyGate::TKind::Down : TKeyGate::TKind::Up, ScanCodeOf(LParam))) return;
  TInputEvent event;
  event.Kind = down ? TInputKind::KeyDown : TInputKind::KeyUp;
  event.Window = Handle;
  event.Key = uint16_t(WParam);
  event.Shift = KeyboardShift();
  Push(event);
}

// Characters come as UTF-16 code units, one beyond the first plane as two. Keys that type
// control characters (Enter, Esc, Tab, Backspace) are already their KeyDown.
void TWin32Backend::TranslateChar(TWindowHandle Handle, uintptr_t WParam) {
  if (!Input_.Admit(TKeyGate::TKind::Text, 0)) return;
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

void TWin32Backend::TranslateMouse(TWindowHandle Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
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
      SetCapture(NativeWindow(Handle));
    } else if ((WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
      ReleaseCapture();
    }
  }
  Push(event);
}

// A close from the system menu, the close box or Alt+F4 is the window layer's to allow. The
// system's own screen saver is not started while this program runs: SC_SCREENSAVE goes to
// the window layer and no further. True when the system must not see the command.
bool TWin32Backend::TranslateSysCommand(TWindowHandle Handle, uintptr_t WParam) {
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
void TWin32Backend::MoveFocus(TWindowHandle Window) {
  Input_.MoveFocus(Window, [this](TKeyGate& gate) { DiscardQueuedKeys(gate); });
}

void TWin32Backend::DiscardQueuedKeys(TKeyGate& Gate) {
  HighSurrogate_ = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
      Gate.Discard(TKeyGate::TKind::Down, ScanCodeOf(msg.lParam));
    else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
      Gate.Discard(TKeyGate::TKind::Up, ScanCodeOf(msg.lParam));
  }
}

void TWin32Backend::WatchHost() {
  if (Host_ == nullptr || HostGone_) return;
  if (!IsWindow(Host_)) {
    HostGone_ = true;
    TInputEvent quit;
    quit.Kind = TInputKind::Quit;
    Push(quit);
    return;
  }
  TScreenSize size = HostSize();
  for (auto& [handle, window] : Windows_) {
    if (!window.Hosted || window.Hwnd == nullptr) continue;
    if (window.Attached == nullptr || (size.Width == window.Width && size.Height == window.Height)) continue;
    MoveWindow(window.Hwnd, 0, 0, std::max(1, size.Width), std::max(1, size.Height), FALSE);
    Lend(handle, window, size.Width, size.Height, false);
    TInputEvent change;
    change.Kind = TInputKind::DisplayChange;
    Push(change);
  }
}

bool TWin32Backend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  for (;;) {
    if (Input_.Pop(Event)) return true;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        TInputEvent quit;
        quit.Kind = TInputKind::Quit;
        Push(quit);
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    WatchHost();
    if (!Input_.Empty()) continue;
    int64_t now = Now();
    if (Deadline != kNoDeadline && now >= Deadline) return false;
    int64_t left = Deadline == kNoDeadline ? kLongestWaitMs : Deadline - now;
    if (Host_ != nullptr) left = std::min(left, kHostWatchMs);
    MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(std::clamp<int64_t>(left, 1, kLongestWaitMs)), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}
