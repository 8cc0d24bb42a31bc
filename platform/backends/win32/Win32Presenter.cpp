// The windows' pixel memory and what puts it on the screen: a top-down 32-bit DIB section
// per window, whose pixels (blue, green, red, unused) are exactly the window layer's 0x00RRGGBB
// words, lent to the window's surface; presents and WM_PAINT blit from it.
#include <algorithm>

#include "platform/backends/win32/Win32Backend.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"
#include "platform/backends/win32/WindowsApi.h"

void TWin32Backend::FreeMemory(TWindow& Window) {
  if (Window.MemoryDc != nullptr) {
    SelectObject(Window.MemoryDc, static_cast<HGDIOBJ>(Window.PreviousBitmap));
    DeleteDC(Window.MemoryDc);
  }
  if (Window.Dib != nullptr) DeleteObject(Window.Dib);
  Window.MemoryDc = nullptr;
  Window.Dib = nullptr;
  Window.PreviousBitmap = nullptr;
  Window.Width = 0;
  Window.Height = 0;
}

void TWin32Backend::Lend(TWindowHandle Handle, TWindow& Window, int32_t Width, int32_t Height, bool Attaching) {
  Width = std::max(1, Width);
  Height = std::max(1, Height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = -Height;  // top-down: row 0 first, as the bitmap's rows are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memoryDc = dib != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
  if (memoryDc == nullptr) {
    if (dib != nullptr) DeleteObject(dib);
    throw Exception("cannot make " + std::to_string(Width) + " x " + std::to_string(Height) +
                    " pixels for a window");
  }
  HGDIOBJ previous = SelectObject(memoryDc, dib);
  // The bitmap copies its pixels over from the old memory, so that goes only afterwards.
  Window.Attached->LendPixels({static_cast<uint32_t*>(bits), Width, Height, Width * 4}, true);
  FreeMemory(Window);
  Window.Dib = dib;
  Window.MemoryDc = memoryDc;
  Window.PreviousBitmap = previous;
  Window.Width = Width;
  Window.Height = Height;
  if (!Attaching) {
    TInputEvent expose;
    expose.Kind = TInputKind::Expose;
    expose.Window = Handle;
    Push(expose);
  }
}

void TWin32Backend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  window->Attached = &Surface;
  TScreenSize size = window->Hosted ? HostSize()
                                    : TScreenSize{window->Params.ClientBounds.Width(),
                                                  window->Params.ClientBounds.Height()};
  Lend(Window, *window, size.Width, size.Height, true);
}

void TWin32Backend::Present(TWindowHandle Window, const TRegion& Damage) {
  TWindow* window = Find(Window);
  if (window == nullptr || window->Hwnd == nullptr || window->MemoryDc == nullptr) return;
  const TRect bounds{0, 0, window->Width, window->Height};
  HDC dc = GetDC(window->Hwnd);
  if (dc == nullptr) return;
  for (const TRect& damaged : Damage.Rects()) {
    TRect r;
    if (!IntersectRect(r, damaged, bounds)) continue;
    BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), window->MemoryDc, r.Left, r.Top, SRCCOPY);
  }
  ReleaseDC(window->Hwnd, dc);
}

// The system asks for pixels it lost (a window uncovered, shown, or moved): they are all
// still in the window's memory.
void TWin32Backend::Paint(TWindow& Window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(Window.Hwnd, &paint);
  if (dc != nullptr && Window.MemoryDc != nullptr) {
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, Window.MemoryDc, r.left, r.top, SRCCOPY);
  }
  EndPaint(Window.Hwnd, &paint);
}
