/*
 * Holds each window's pixels in a 32-bit top-down DIB section selected into a memory DC. Lend
 * makes that memory and lends it to the attached bitmap, Present copies damaged rectangles to the
 * window and counts them, and Paint copies the WM_PAINT rectangle from the same memory.
 */
#include "platform/backends/win32/Win32Presenter.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/backends/win32/WindowsApi.h"

// Selecting the previous bitmap back first releases the DIB from the DC before both are deleted;
// resetting Pixels makes a second Free do nothing.
void TWin32Presenter::Free(TWin32Pixels& Pixels) {
  if (Pixels.MemoryDc != nullptr) {
    SelectObject(Pixels.MemoryDc, static_cast<HGDIOBJ>(Pixels.PreviousBitmap));
    DeleteDC(Pixels.MemoryDc);
  }
  if (Pixels.Dib != nullptr) DeleteObject(Pixels.Dib);
  Pixels = {};
}

void TWin32Presenter::Lend(TWin32Window& Window, int32_t Width, int32_t Height) {
  // A zero or negative size becomes 1, so 0 x 480 gives a 1 x 480 bitmap.
  Width = std::max(1, Width);
  Height = std::max(1, Height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = -Height;  // top-down: row 0 first, as the bitmap's rows are
  info.bmiHeader.biPlanes = 1;
  // No palette, 32 bits a pixel: each pixel is one uint32_t and a row is Width * 4 bytes, the
  // stride lent below.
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
  Free(Window.Pixels);
  Window.Pixels = {dib, memoryDc, previous, Width, Height};
}

void TWin32Presenter::Present(const TWin32Window& Window, const TRegion& Damage) {
  const TWin32Pixels& pixels = Window.Pixels;
  if (Window.Hwnd == nullptr || pixels.MemoryDc == nullptr) return;
  const TRect bounds{0, 0, pixels.Width, pixels.Height};
  HDC dc = GetDC(Window.Hwnd);
  if (dc == nullptr) return;
  uint64_t rects = 0, blitted = 0;
  for (const TRect& damaged : Damage.Rects()) {
    TRect r;
    // Damage is clipped to the pixels held: a rectangle from x 600 to 700 over 640 columns copies
    // only 40 of them.
    if (!IntersectRect(r, damaged, bounds)) continue;
    BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), pixels.MemoryDc, r.Left, r.Top, SRCCOPY);
    ++rects;
    blitted += uint64_t(r.Width()) * uint64_t(r.Height());
  }
  ReleaseDC(Window.Hwnd, dc);
  // Only presents that copied something are counted.
  if (rects == 0) return;
  ++Stats_.Presents;
  Stats_.Rects += rects;
  Stats_.TotalPixels += blitted;
}

void TWin32Presenter::Paint(const TWin32Window& Window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(Window.Hwnd, &paint);
  if (dc != nullptr && Window.Pixels.MemoryDc != nullptr) {
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, Window.Pixels.MemoryDc, r.left, r.top, SRCCOPY);
    Stats_.PaintedPixels += uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
  }
  EndPaint(Window.Hwnd, &paint);
}
