// The backend's windows: the window class, windows made, placed, shown, raised and destroyed.
#include <algorithm>

#include "platform/backends/win32/Win32Backend.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/WideText.h"
#include "platform/backends/win32/WindowsApi.h"
#include "platform/backends/win32/Win32WindowClass.h"

namespace {

constexpr const wchar_t* kClassName = L"TolvanWindow";

// A dialog has a fixed frame and a caption with the close box; the saver's window is a bare
// pop-up, which the system puts above the taskbar when it covers the screen.
DWORD StyleOf(TWindowBorder border) {
  return border == TWindowBorder::Dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_POPUP;
}

DWORD ExStyleOf(const TWindowParams& params) {
  DWORD style = params.StayOnTop ? WS_EX_TOPMOST : 0;
  if (params.Border == TWindowBorder::Dialog) style |= WS_EX_DLGMODALFRAME;
  return style;
}

bool CoversScreen(const TWindowParams& params, const TScreenSize& screen) {
  const TRect& b = params.ClientBounds;
  return params.Border == TWindowBorder::None && b.Left <= 0 && b.Top <= 0 &&
         b.Right >= screen.Width && b.Bottom >= screen.Height;
}

}  // namespace

const wchar_t* Win32WindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Win32WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The program's icon (resource 1) where it has one.
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw Exception("cannot register the window class (error " + std::to_string(GetLastError()) + ")");
    return true;
  }();
  (void)registered;
  return kClassName;
}

HWND__* TWin32Backend::MakeNativeWindow(const TWindowParams& Params, HWND__* Parent) {
  HWND hwnd = nullptr;
  if (Parent != nullptr) {
    // Drawn into, never typed into: a disabled child passes the mouse on to its parent.
    TScreenSize size = HostSize();
    hwnd = CreateWindowExW(0, Win32WindowClass(), WideFromUtf8(Params.Title).value_or(L"").c_str(),
                           WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, std::max(1, size.Width),
                           std::max(1, size.Height), Parent, nullptr, GetModuleHandleW(nullptr), this);
  } else {
    // A dialog belongs to the caller window, if any; the saver's window to no one.
    HWND owner = Params.Border == TWindowBorder::Dialog ? Caller_.Owner() : nullptr;
    hwnd = CreateWindowExW(ExStyleOf(Params), Win32WindowClass(), WideFromUtf8(Params.Title).value_or(L"").c_str(),
                           StyleOf(Params.Border), 0, 0, 1, 1, owner, nullptr,
                           GetModuleHandleW(nullptr), this);
    if (hwnd != nullptr && Params.Border == TWindowBorder::Dialog) Icons_.SetOn(hwnd);
  }
  if (hwnd == nullptr)
    throw Exception("cannot create a window (error " + std::to_string(GetLastError()) + ")");
  return hwnd;
}

TWindowHandle TWin32Backend::CreateWindow(const TWindowParams& Params) {
  bool hosted = Host_ != nullptr && CoversScreen(Params, ScreenSize()) &&
                Windows_.HandleWhere([](const TWindow& w) { return w.Hosted; }) == 0;
  // The window procedure knows the window by its HWND, which the map learns only after
  // CreateWindowExW; what it sees before (WM_CREATE, the first WM_SIZE) needs no answer.
  HWND hwnd = MakeNativeWindow(Params, hosted ? Host_ : nullptr);
  TWindowHandle handle = Windows_.Add();
  TWindow& window = *Windows_.Find(handle);
  window.Hwnd = hwnd;
  window.Params = Params;
  window.Hosted = hosted;
  window.Owned = !hosted && GetWindow(hwnd, GW_OWNER) != nullptr;
  // A window drawn into another program's window is that program's: other instances do not
  // find it.
  Titles_.SetWindowTitle(handle, Params.Title, !hosted);
  if (hosted) return handle;
  window.Params.Visible = false;
  ApplyPlacement(window);
  if (Params.Visible) {
    window.Params.Visible = true;
    ShowAndFocus(handle, window);
  }
  return handle;
}

void TWin32Backend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  TWindowParams old = window->Params;
  window->Params = Params;
  Titles_.SetWindowTitle(Window, Params.Title, !window->Hosted);
  // The host's title, place, size and visibility are its owner's.
  if (window->Hosted || window->Hwnd == nullptr) return;
  HWND hwnd = window->Hwnd;
  if (Params.Title != old.Title) SetWindowTextW(hwnd, WideFromUtf8(Params.Title).value_or(L"").c_str());
  if (Params.Border != old.Border) {
    SetWindowLongPtrW(hwnd, GWL_STYLE, LONG_PTR(StyleOf(Params.Border) | (old.Visible ? WS_VISIBLE : 0)));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, LONG_PTR(ExStyleOf(Params)));
  }
  if (Params.StayOnTop != old.StayOnTop) ApplyStayOnTop(Window, *window);
  ApplyPlacement(*window);
  if (Params.Visible && !old.Visible) {
    ShowAndFocus(Window, *window);
  } else if (!Params.Visible && old.Visible) {
    LetGo(hwnd, window->Owned, true, [](HWND hidden) { ShowWindow(hidden, SW_HIDE); });
    if (Input_.Focus() == Window) MoveFocus(0);
  }
  if (window->Attached != nullptr &&
      (Params.ClientBounds.Width() != window->Width || Params.ClientBounds.Height() != window->Height))
    Lend(Window, *window, Params.ClientBounds.Width(), Params.ClientBounds.Height(), false);
}

// The client area goes where the parameters say; the frame around it, if any, outside.
void TWin32Backend::ApplyPlacement(TWindow& Window) {
  const TRect& b = Window.Params.ClientBounds;
  int32_t originX = 0, originY = 0;
  ScreenOrigin(originX, originY);
  RECT r{b.Left + originX, b.Top + originY, b.Left + originX + std::max(1, b.Width()),
         b.Top + originY + std::max(1, b.Height())};
  AdjustWindowRectEx(&r, StyleOf(Window.Params.Border), FALSE, ExStyleOf(Window.Params));
  int32_t left = r.left, top = r.top;
  // The window layer centres a dialog on the screen; one of the caller's goes over the caller.
  if (Window.Owned && Caller_.Centre(left, top, r.right - r.left, r.bottom - r.top))
    OffsetRect(&r, left - r.left, top - r.top);
  SetWindowPos(Window.Hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWin32Backend::ShowAndFocus(TWindowHandle Handle, TWindow& Window) {
  ShowWindow(Window.Hwnd, SW_SHOW);
  if (Window.Owned) Caller_.DialogShown();
  SetForegroundWindow(Window.Hwnd);
  SetFocus(Window.Hwnd);
  MoveFocus(Handle);
}

void TWin32Backend::RaiseWindow(TWindowHandle Window) {
  TWindow* window = Find(Window);
  if (window == nullptr || window->Hosted || window->Hwnd == nullptr) return;
  SetWindowPos(window->Hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window->Hwnd);
  SetFocus(window->Hwnd);
  MoveFocus(Window);
}

// The window holding the grab stays on top as well.
void TWin32Backend::ApplyStayOnTop(TWindowHandle Handle, TWindow& Window) {
  bool onTop = Window.Params.StayOnTop || Handle == Grab_;
  SetWindowPos(Window.Hwnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Backend::DestroyWindow(TWindowHandle Window) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  if (Grab_ == Window) SetInputGrab(0);
  if (Input_.Focus() == Window) MoveFocus(0);
  if (window->Attached != nullptr) window->Attached->TakeBackPixels();
  // Out of the map first: what the window procedure hears while the window goes is not ours.
  TWindow gone = *window;
  Windows_.Erase(Window);
  Titles_.ForgetWindow(Window);
  if (gone.Hwnd != nullptr)
    LetGo(gone.Hwnd, gone.Owned, gone.Params.Visible, [](HWND destroyed) { ::DestroyWindow(destroyed); });
  FreeMemory(gone);
}

void TWin32Backend::LetGo(HWND__* Hwnd, bool Owned, bool WasShown, void (*Remove)(HWND__*)) {
  bool last = Owned && WasShown && Windows_.HandleWhere([&](const TWindow& other) {
                return other.Owned && other.Params.Visible && other.Hwnd != nullptr && other.Hwnd != Hwnd;
              }) == 0;
  if (last) Caller_.DialogsGoing();
  Remove(Hwnd);
  if (last) Caller_.Activate();
}
