/*
 * Gives the program's screen in coordinates whose 0,0 is the virtual screen's top-left corner, or
 * the client area of a host window once UseHost names one. Read caches the virtual screen's size
 * and the primary monitor's rectangle; Size and PrimaryArea answer from that cache only while no
 * host is set. With a host they ask the system each time, and the primary area is the whole client
 * area.
 */
#include "platform/backends/win32/Win32Screen.h"

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/backends/win32/WindowsApi.h"

// Windows' coordinates put 0,0 at the primary monitor's top-left corner; monitors to its left
// or above have negative ones. Ours start at the virtual screen's corner.
void TWin32Screen::Origin(int32_t& X, int32_t& Y) {
  X = GetSystemMetrics(SM_XVIRTUALSCREEN);
  Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
}

bool TWin32Screen::Read() {
  int32_t x = 0, y = 0;
  Origin(x, y);
  TScreenSize size{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // The primary monitor sits at Windows' 0,0, so in our coordinates it starts at minus the origin:
  // with a 1920-wide monitor to its left, the origin X is -1920 and the primary area starts at
  // 1920.
  TRect primary{-x, -y, -x + GetSystemMetrics(SM_CXSCREEN), -y + GetSystemMetrics(SM_CYSCREEN)};
  bool changed = size.Width != Size_.Width || size.Height != Size_.Height || primary != Primary_;
  Size_ = size;
  Primary_ = primary;
  return changed;
}

TScreenSize TWin32Screen::HostSize() const {
  RECT r{};
  // No host, or a failed query, gives a 0 x 0 size.
  if (Host_ == nullptr || !GetClientRect(Host_, &r)) return {};
  return {r.right - r.left, r.bottom - r.top};
}

TScreenSize TWin32Screen::Size() const {
  if (Host_ != nullptr) return HostSize();
  return Size_;
}

TRect TWin32Screen::PrimaryArea() const {
  if (Host_ != nullptr) {
    TScreenSize size = HostSize();
    return {0, 0, size.Width, size.Height};
  }
  return Primary_;
}

void TWin32Screen::UseHost(uint64_t Window) {
  HWND host = reinterpret_cast<HWND>(uintptr_t(Window));
  // On failure the previous host, if any, is kept.
  if (Window == 0 || !IsWindow(host)) throw Exception("no window " + std::to_string(Window) + " to draw into");
  Host_ = host;
  HostWent_ = false;
}

// Does not look at the window itself: the first call while a host is set marks it gone, and
// afterwards HostGone answers true and this answers false.
bool TWin32Screen::HostJustWent() {
  if (Host_ == nullptr || HostWent_) return false;
  HostWent_ = true;
  return true;
}

bool TWin32Screen::HostGone() const { return Host_ != nullptr && (HostWent_ || !IsWindow(Host_)); }
