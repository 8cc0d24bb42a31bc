/*
 * Loads the program's icon resource at 16 and 32 pixels when the object is made, gives both to
 * each window through SetOn, and destroys them with the object.
 */
#include "platform/backends/win32/Win32Icons.h"

#include "platform/backends/win32/WindowsApi.h"

namespace {

// Null when the module has no icon resource 1; every later step skips a null icon.
HICON LoadProgramIcon(int Size) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, Size, Size, LR_DEFAULTCOLOR));
}

}  // namespace

TWin32Icons::TWin32Icons() : Small_(LoadProgramIcon(16)), Big_(LoadProgramIcon(32)) {}

// The windows are gone by now: the backend destroys them first.
TWin32Icons::~TWin32Icons() {
  if (Small_ != nullptr) DestroyIcon(Small_);
  if (Big_ != nullptr) DestroyIcon(Big_);
}

void TWin32Icons::SetOn(HWND__* Window) const {
  if (Small_ != nullptr) SendMessageW(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Small_));
  if (Big_ != nullptr) SendMessageW(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Big_));
}
