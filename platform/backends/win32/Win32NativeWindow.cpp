#include "platform/backends/win32/Win32NativeWindow.h"

#include <algorithm>
#include <string>

#include "platform/backends/win32/Win32CallerWindow.h"
#include "platform/backends/win32/Win32Screen.h"
#include "platform/backends/win32/Win32WindowClass.h"
#include "platform/core/Exceptions.h"
#include "platform/system/WideText.h"
#include "platform/backends/win32/WindowsApi.h"

namespace {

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

HWND Checked(HWND hwnd) {
  if (hwnd == nullptr) throw Exception("cannot create a window (error " + std::to_string(GetLastError()) + ")");
  return hwnd;
}

}  // namespace

HWND__* MakeTopLevelWindow(const TWindowParams& Params, HWND__* Owner, TWin32MessageSink* Sink) {
  return Checked(CreateWindowExW(ExStyleOf(Params), Win32WindowClass(),
                                 WideFromUtf8(Params.Title).value_or(L"").c_str(), StyleOf(Params.Border), 0, 0, 1,
                                 1, Owner, nullptr, GetModuleHandleW(nullptr), Sink));
}

HWND__* MakeChildWindow(const TWindowParams& Params, HWND__* Parent, TScreenSize Size, TWin32MessageSink* Sink) {
  // Disabled: a disabled child passes the mouse on to its parent.
  return Checked(CreateWindowExW(0, Win32WindowClass(), WideFromUtf8(Params.Title).value_or(L"").c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, std::max(1, Size.Width),
                                 std::max(1, Size.Height), Parent, nullptr, GetModuleHandleW(nullptr), Sink));
}

void PlaceWindow(HWND__* Hwnd, const TWindowParams& Params, const TWin32CallerWindow* CentreOver) {
  const TRect& b = Params.ClientBounds;
  int32_t originX = 0, originY = 0;
  TWin32Screen::Origin(originX, originY);
  RECT r{b.Left + originX, b.Top + originY, b.Left + originX + std::max(1, b.Width()),
         b.Top + originY + std::max(1, b.Height())};
  AdjustWindowRectEx(&r, StyleOf(Params.Border), FALSE, ExStyleOf(Params));
  int32_t left = r.left, top = r.top;
  // The window layer centres a dialog on the screen; one of the caller's goes over the caller.
  if (CentreOver != nullptr && CentreOver->Centre(left, top, r.right - r.left, r.bottom - r.top))
    OffsetRect(&r, left - r.left, top - r.top);
  SetWindowPos(Hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RestyleWindow(HWND__* Hwnd, const TWindowParams& Params, bool Visible) {
  SetWindowLongPtrW(Hwnd, GWL_STYLE, LONG_PTR(StyleOf(Params.Border) | (Visible ? WS_VISIBLE : 0)));
  SetWindowLongPtrW(Hwnd, GWL_EXSTYLE, LONG_PTR(ExStyleOf(Params)));
}

void SetStayOnTop(HWND__* Hwnd, bool OnTop) {
  SetWindowPos(Hwnd, OnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
