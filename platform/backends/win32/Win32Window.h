#pragma once
// The backend's record of one of its windows: the system's window, what the window layer
// asked for, and the pixel memory lent to the window's surface.

#include <cstdint>

#include "platform/ui/Backend.h"

struct HWND__;
struct HDC__;
struct HBITMAP__;

// A top-down 32-bit DIB section selected into a memory DC of its own: the memory lent to the
// window's surface, which presents and repaints blit from.
struct TWin32Pixels {
  HBITMAP__* Dib = nullptr;
  HDC__* MemoryDc = nullptr;
  void* PreviousBitmap = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
};

struct TWin32Window {
  HWND__* Hwnd = nullptr;  // null once the system destroyed it (a host window's child)
  TWindowParams Params;
  TBitmap* Attached = nullptr;
  TWin32Pixels Pixels;
  bool Hosted = false;  // a child of the host window, which belongs to another program
  bool Owned = false;   // a dialog owned by the caller window
};
