#pragma once
// What the X display under Wine shows, read back through the screen's device context, for
// the end-to-end tests of tolvan.scr. Windows code: include after <windows.h>.

#include <cstdint>
#include <cstdlib>
#include <vector>

// The pixels of a rectangle of the screen (Windows' coordinates), 0x00RRGGBB, row by row.
inline std::vector<uint32_t> CaptureScreen(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<uint32_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, dib);
  if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY)) {
    GdiFlush();
    const auto* from = static_cast<const uint32_t*>(bits);
    pixels.assign(from, from + size_t(width) * size_t(height));
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  }
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The share of pixels that are the saver's marble: light grey, neither black nor white.
inline double MarbleShare(const std::vector<uint32_t>& pixels) {
  if (pixels.empty()) return 0;
  size_t marble = 0;
  for (uint32_t p : pixels) {
    int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
    bool grey = std::abs(r - g) < 40 && std::abs(r - b) < 40;
    if (grey && r > 150 && r < 250) ++marble;
  }
  return double(marble) / double(pixels.size());
}
