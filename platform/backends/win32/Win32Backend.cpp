#include "platform/backends/win32/Win32Backend.h"

#include <algorithm>

#include "platform/backends/win32/Win32NativeWindow.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/WideText.h"
#include "platform/backends/win32/WindowsApi.h"

namespace {

// The longest single wait; a longer one is made of several, which changes nothing.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;
// How often the host window is looked at while the program draws into it: its end and its
// size are not told to the program whose window sits inside it.
constexpr int64_t kHostWatchMs = 250;

bool CoversScreen(const TWindowParams& params, const TScreenSize& screen) {
  const TRect& b = params.ClientBounds;
  return params.Border == TWindowBorder::None && b.Left <= 0 && b.Top <= 0 && b.Right >= screen.Width &&
         b.Bottom >= screen.Height;
}

}  // namespace

TWin32Backend::TWin32Backend() {
  // The saver's animation steps every 50 ms; at the default 15.6 ms resolution its waits
  // would end up to a tick late and the steps would stutter.
  timeBeginPeriod(1);
}

TWin32Backend::~TWin32Backend() {
  SetInputGrab(0);
  if (ScreenSaverRunning_) SetScreenSaverRunning(false);
  SetCursorVisible(true);
  for (auto& [handle, window] : Windows_) {
    if (window.Attached != nullptr) window.Attached->TakeBackPixels();
    HWND hwnd = window.Hwnd;
    window.Hwnd = nullptr;
    if (hwnd != nullptr) LetGo(hwnd, window.Owned, window.Params.Visible, [](HWND gone) { ::DestroyWindow(gone); });
    window.Params.Visible = false;
    TWin32Presenter::Free(window.Pixels);
  }
  Windows_.Clear();
  timeEndPeriod(1);
}

// --- the screen, titles and services --------------------------------------------------------

int64_t TWin32Backend::Now() { return int64_t(GetTickCount64()); }

TWindowHandle TWin32Backend::HandleOf(HWND__* Hwnd) const {
  if (Hwnd == nullptr) return 0;
  return Windows_.HandleWhere([&](const TWin32Window& window) { return window.Hwnd == Hwnd; });
}

HWND__* TWin32Backend::NativeWindow(TWindowHandle Window) const {
  const TWin32Window* window = Windows_.Find(Window);
  return window != nullptr ? window->Hwnd : nullptr;
}

// The claims find other instances by title even while they show no window of it; the
// system's own search finds every other program's top-level window.
TWindowHandle TWin32Backend::FindWindow(const std::string& Title) {
  if (TWindowHandle found = Titles_.Find(Title)) return found;
  std::optional<std::wstring> wide = WideFromUtf8(Title);
  HWND other = wide ? ::FindWindowW(nullptr, wide->c_str()) : nullptr;
  if (other == nullptr) return 0;
  TWindowHandle mine = HandleOf(other);
  return mine != 0 ? mine : kOtherProcessWindow;
}

void TWin32Backend::SetApplicationTitle(const std::string& Title) { Titles_.SetApplicationTitle(Title); }

bool TWin32Backend::ClaimApplicationTitle(const std::string& Title) {
  return Titles_.ClaimApplicationTitle(Title);
}

void TWin32Backend::UseHostWindow(uint64_t Window) { Screen_.UseHost(Window); }

void TWin32Backend::UseCallerWindow(uint64_t Window) { Caller_.Use(Window); }

bool TWin32Backend::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  ScreenSaverRunning_ = Running;
  BOOL old = FALSE;
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, Running ? TRUE : FALSE, &old, 0);
  if (!Running) SetInputGrab(0);
  return previous;
}

// ShowCursor keeps a count per thread; the backend moves it by one at most.
void TWin32Backend::SetCursorVisible(bool Visible) {
  if (Visible == !CursorHidden_) return;
  CursorHidden_ = !Visible;
  ShowCursor(Visible ? TRUE : FALSE);
}

// Windows has no keyboard grab for a program; the grabbing window is kept the program's
// topmost and the active one, so that the password prompt comes above the stay-on-top saver.
void TWin32Backend::SetInputGrab(TWindowHandle Window) {
  if (Window == Grab_) return;
  TWindowHandle previous = Grab_;
  Grab_ = Window;
  if (TWin32Window* old = Windows_.Find(previous); old != nullptr && old->Hwnd != nullptr)
    ApplyStayOnTop(previous, *old);
  TWin32Window* now = Windows_.Find(Window);
  if (now == nullptr || now->Hosted || now->Hwnd == nullptr) {
    Grab_ = 0;
    return;
  }
  ApplyStayOnTop(Window, *now);
  RaiseWindow(Window);
}

std::optional<int> TWin32Backend::SystemMessageBox(const std::string& Text, const std::string& Caption,
                                                   uint32_t Flags) {
  HWND owner = NativeWindow(Input_.Focus());
  int answer = ::MessageBoxW(owner, WideFromUtf8(Text).value_or(L"").c_str(),
                             WideFromUtf8(Caption).value_or(L"").c_str(),
                             UINT(Flags) | MB_TOPMOST | MB_SETFOREGROUND);
  // Keys typed into the box are the box's: none of them reaches the window below.
  Input_.KeysChangedHands();
  return answer == 0 ? IDOK : answer;
}

// --- windows --------------------------------------------------------------------------------

TWindowHandle TWin32Backend::CreateWindow(const TWindowParams& Params) {
  bool hosted = Screen_.Host() != nullptr && CoversScreen(Params, ScreenSize()) &&
                Windows_.HandleWhere([](const TWin32Window& w) { return w.Hosted; }) == 0;
  // The window procedure knows the window by its HWND, which the map learns only after
  // CreateWindowExW; what it sees before (WM_CREATE, the first WM_SIZE) needs no answer.
  // A dialog belongs to the caller window, if any; the saver's window to no one.
  bool dialog = Params.Border == TWindowBorder::Dialog;
  HWND hwnd = hosted ? MakeChildWindow(Params, Screen_.Host(), Screen_.HostSize(), this)
                     : MakeTopLevelWindow(Params, dialog ? Caller_.Owner() : nullptr, this);
  if (dialog && !hosted) Icons_.SetOn(hwnd);
  TWindowHandle handle = Windows_.Add();
  TWin32Window& window = *Windows_.Find(handle);
  window.Hwnd = hwnd;
  window.Params = Params;
  window.Hosted = hosted;
  window.Owned = !hosted && GetWindow(hwnd, GW_OWNER) != nullptr;
  // A window drawn into another program's window is that program's: other instances do not
  // find it.
  Titles_.SetWindowTitle(handle, Params.Title, !hosted);
  if (hosted) return handle;
  window.Params.Visible = false;
  PlaceWindow(hwnd, window.Params, window.Owned ? &Caller_ : nullptr);
  if (Params.Visible) {
    window.Params.Visible = true;
    ShowAndFocus(handle, window);
  }
  return handle;
}

void TWin32Backend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  TWin32Window* window = Windows_.Find(Window);
  if (window == nullptr) return;
  TWindowParams old = window->Params;
  window->Params = Params;
  Titles_.SetWindowTitle(Window, Params.Title, !window->Hosted);
  // The host's title, place, size and visibility are its owner's.
  if (window->Hosted || window->Hwnd == nullptr) return;
  HWND hwnd = window->Hwnd;
  if (Params.Title != old.Title) SetWindowTextW(hwnd, WideFromUtf8(Params.Title).value_or(L"").c_str());
  if (Params.Border != old.Border) RestyleWindow(hwnd, Params, old.Visible);
  if (Params.StayOnTop != old.StayOnTop) ApplyStayOnTop(Window, *window);
  PlaceWindow(hwnd, Params, window->Owned ? &Caller_ : nullptr);
  if (Params.Visible && !old.Visible) {
    ShowAndFocus(Window, *window);
  } else if (!Params.Visible && old.Visible) {
    LetGo(hwnd, window->Owned, true, [](HWND hidden) { ShowWindow(hidden, SW_HIDE); });
    if (Input_.Focus() == Window) Input_.MoveFocus(0);
  }
  if (window->Attached != nullptr &&
      (Params.ClientBounds.Width() != window->Pixels.Width || Params.ClientBounds.Height() != window->Pixels.Height))
    Lend(Window, *window, Params.ClientBounds.Width(), Params.ClientBounds.Height(), false);
}

void TWin32Backend::ShowAndFocus(TWindowHandle Handle, TWin32Window& Window) {
  ShowWindow(Window.Hwnd, SW_SHOW);
  if (Window.Owned) Caller_.DialogShown();
  SetForegroundWindow(Window.Hwnd);
  SetFocus(Window.Hwnd);
  Input_.MoveFocus(Handle);
}

void TWin32Backend::RaiseWindow(TWindowHandle Window) {
  TWin32Window* window = Windows_.Find(Window);
  if (window == nullptr || window->Hosted || window->Hwnd == nullptr) return;
  SetWindowPos(window->Hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window->Hwnd);
  SetFocus(window->Hwnd);
  Input_.MoveFocus(Window);
}

// The window holding the grab stays on top as well.
void TWin32Backend::ApplyStayOnTop(TWindowHandle Handle, TWin32Window& Window) {
  SetStayOnTop(Window.Hwnd, Window.Params.StayOnTop || Handle == Grab_);
}

void TWin32Backend::DestroyWindow(TWindowHandle Window) {
  TWin32Window* window = Windows_.Find(Window);
  if (window == nullptr) return;
  if (Grab_ == Window) SetInputGrab(0);
  if (Input_.Focus() == Window) Input_.MoveFocus(0);
  if (window->Attached != nullptr) window->Attached->TakeBackPixels();
  // Out of the map first: what the window procedure hears while the window goes is not ours.
  TWin32Window gone = *window;
  Windows_.Erase(Window);
  Titles_.ForgetWindow(Window);
  if (gone.Hwnd != nullptr)
    LetGo(gone.Hwnd, gone.Owned, gone.Params.Visible, [](HWND destroyed) { ::DestroyWindow(destroyed); });
  TWin32Presenter::Free(gone.Pixels);
}

void TWin32Backend::LetGo(HWND__* Hwnd, bool Owned, bool WasShown, void (*Remove)(HWND__*)) {
  bool last = Owned && WasShown && Windows_.HandleWhere([&](const TWin32Window& other) {
                return other.Owned && other.Params.Visible && other.Hwnd != nullptr && other.Hwnd != Hwnd;
              }) == 0;
  if (last) Caller_.DialogsGoing();
  Remove(Hwnd);
  if (last) Caller_.Activate();
}

// --- pixels ---------------------------------------------------------------------------------

void TWin32Backend::Lend(TWindowHandle Handle, TWin32Window& Window, int32_t Width, int32_t Height,
                         bool Attaching) {
  Presenter_.Lend(Window, Width, Height);
  if (Attaching) return;
  TInputEvent expose;
  expose.Kind = TInputKind::Expose;
  expose.Window = Handle;
  Input_.Push(expose);
}

void TWin32Backend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  TWin32Window* window = Windows_.Find(Window);
  if (window == nullptr) return;
  window->Attached = &Surface;
  TScreenSize size = window->Hosted ? Screen_.HostSize()
                                    : TScreenSize{window->Params.ClientBounds.Width(),
                                                  window->Params.ClientBounds.Height()};
  Lend(Window, *window, size.Width, size.Height, true);
}

void TWin32Backend::Present(TWindowHandle Window, const TRegion& Damage) {
  if (const TWin32Window* window = Windows_.Find(Window)) Presenter_.Present(*window, Damage);
}

// --- messages -------------------------------------------------------------------------------

void TWin32Backend::PushQuit() {
  TInputEvent quit;
  quit.Kind = TInputKind::Quit;
  Input_.Push(quit);
}

intptr_t TWin32Backend::HandleMessage(HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TWindowHandle handle = HandleOf(Hwnd);
  TWin32Window* window = Windows_.Find(handle);
  if (window == nullptr) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  switch (Msg) {
    case WM_PAINT:
      Presenter_.Paint(*window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_KEYDOWN:
    case WM_KEYUP:
      Input_.Key(handle, Msg, WParam, LParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // With Alt, or F10: the program sees the key, and the system still makes Alt+F4 a close.
      Input_.Key(handle, Msg, WParam, LParam);
      break;
    case WM_CHAR:
      Input_.Char(handle, WParam);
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
      Input_.Mouse(handle, Hwnd, Msg, WParam, LParam);
      return 0;
    case WM_SETFOCUS:
      Input_.MoveFocus(handle);
      return 0;
    case WM_KILLFOCUS:
      // The keyboard went to another program.
      if (Input_.Focus() == handle && HandleOf(reinterpret_cast<HWND>(WParam)) == 0) Input_.MoveFocus(0);
      return 0;
    case WM_CLOSE: {
      // The window layer decides; the saver refuses.
      TInputEvent close;
      close.Kind = TInputKind::Close;
      close.Window = handle;
      Input_.Push(close);
      return 0;
    }
    case WM_SYSCOMMAND:
      if (Input_.SysCommand(handle, WParam)) return 0;
      break;
    case WM_DISPLAYCHANGE:
      if (Screen_.Read() && Screen_.Host() == nullptr) {
        TInputEvent change;
        change.Kind = TInputKind::DisplayChange;
        Input_.Push(change);
      }
      return 0;
    case WM_DESTROY:
      // Only the system destroys a window still in the map: a host window's child goes with
      // the host, a dialog with the caller that owns it, and the program with them.
      window->Hwnd = nullptr;
      if (window->Owned || (window->Hosted && Screen_.HostJustWent())) PushQuit();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Hwnd, Msg, WParam, LParam);
}

void TWin32Backend::WatchHost() {
  if (Screen_.Host() == nullptr) return;
  if (Screen_.HostGone()) {
    if (Screen_.HostJustWent()) PushQuit();
    return;
  }
  TScreenSize size = Screen_.HostSize();
  for (auto& [handle, window] : Windows_) {
    if (!window.Hosted || window.Hwnd == nullptr) continue;
    if (window.Attached == nullptr || (size.Width == window.Pixels.Width && size.Height == window.Pixels.Height))
      continue;
    MoveWindow(window.Hwnd, 0, 0, std::max(1, size.Width), std::max(1, size.Height), FALSE);
    Lend(handle, window, size.Width, size.Height, false);
    TInputEvent change;
    change.Kind = TInputKind::DisplayChange;
    Input_.Push(change);
  }
}

bool TWin32Backend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  for (;;) {
    if (Input_.Pop(Event)) return true;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PushQuit();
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
    if (Screen_.Host() != nullptr) left = std::min(left, kHostWatchMs);
    MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(std::clamp<int64_t>(left, 1, kLongestWaitMs)), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}
