#include "platform/backends/win32/Win32CallerWindow.h"

#include <algorithm>

#include "platform/backends/win32/WindowsApi.h"

void TWin32CallerWindow::Use(uint64_t Id) {
  HWND named = reinterpret_cast<HWND>(uintptr_t(Id));
  // An id that names no window (a stale one, a number typed by hand) is taken as none, as the
  // system's screen savers do.
  HWND caller = Id != 0 && IsWindow(named) ? named : GetForegroundWindow();
  // Owned by the desktop is owned by no one.
  if (caller == GetDesktopWindow() || caller == GetShellWindow()) caller = nullptr;
  Hwnd_ = caller;
}

bool TWin32CallerWindow::Centre(int32_t& Left, int32_t& Top, int32_t Width, int32_t Height) const {
  RECT caller{};
  if (Hwnd_ == nullptr || !IsWindow(Hwnd_) || !IsWindowVisible(Hwnd_) || IsIconic(Hwnd_) ||
      !GetWindowRect(Hwnd_, &caller))
    return false;
  int32_t left = caller.left + (caller.right - caller.left - Width) / 2;
  int32_t top = caller.top + (caller.bottom - caller.top - Height) / 2;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(Hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
    // A caller near a screen edge would push part of the dialog off the screen; its title bar
    // stays reachable first of all.
    const RECT& work = monitor.rcWork;
    left = std::max<int32_t>(std::min<int32_t>(left, work.right - Width), work.left);
    top = std::max<int32_t>(std::min<int32_t>(top, work.bottom - Height), work.top);
  }
  Left = left;
  Top = top;
  return true;
}

void TWin32CallerWindow::DialogShown() {
  if (Hwnd_ == nullptr || DisabledByUs_ || !IsWindow(Hwnd_)) return;
  // A caller that was disabled already (by a dialog of its own) is left to whoever did it.
  DisabledByUs_ = !EnableWindow(Hwnd_, FALSE);
}

void TWin32CallerWindow::DialogsGoing() {
  if (!DisabledByUs_) return;
  DisabledByUs_ = false;
  if (IsWindow(Hwnd_)) EnableWindow(Hwnd_, TRUE);
}

void TWin32CallerWindow::Activate() const {
  if (Hwnd_ != nullptr && IsWindow(Hwnd_) && IsWindowEnabled(Hwnd_)) SetForegroundWindow(Hwnd_);
}
