#pragma once
// The one window class of the backend's windows. Its window procedure hands each message to
// the sink that made the window, given as CreateWindowExW's last argument.

#include <cstdint>

struct HWND__;

class TWin32MessageSink {
 public:
  virtual intptr_t HandleMessage(HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) = 0;

 protected:
  ~TWin32MessageSink() = default;
};

// Registers the class on first use; its name.
const wchar_t* Win32WindowClass();
