#pragma once
// The windows' pixel memory and what puts it on the screen: a top-down 32-bit DIB section per
// window, whose pixels (blue, green, red, unused) are exactly the window layer's 0x00RRGGBB
// words, lent to the window's surface; presents and WM_PAINT blit from it. It sends no
// events: where it lent new memory, the backend asks the window layer for a repaint.

#include <cstdint>

#include "platform/backends/win32/Win32Window.h"
#include "platform/graphics/Region.h"

// What the presents have cost, for tests and benchmarks.
struct TWin32PresentStats {
  uint64_t Presents = 0;       // presents that blitted anything
  uint64_t Rects = 0;          // rectangles blitted by them
  uint64_t TotalPixels = 0;    // pixels blitted by them
  uint64_t PaintedPixels = 0;  // pixels blitted again when the system asked (WM_PAINT)
};

class TWin32Presenter {
 public:
  // Makes the window's memory at Width x Height (1 x 1 at least) and lends it to the attached
  // surface, the old pixels copied in where they fit. Raises Exception when the system has
  // no memory for it; the old memory is then kept.
  void Lend(TWin32Window& Window, int32_t Width, int32_t Height);
  // Gives the window's memory back to the system.
  static void Free(TWin32Pixels& Pixels);
  // Blits the damaged rectangles, clipped to the memory, to the window.
  void Present(const TWin32Window& Window, const TRegion& Damage);
  // Answers WM_PAINT: the system lost pixels (a window uncovered, shown or moved), and they
  // are all still in the window's memory.
  void Paint(const TWin32Window& Window);

  const TWin32PresentStats& Stats() const { return Stats_; }
  void ResetStats() { Stats_ = {}; }

 private:
  TWin32PresentStats Stats_;
};
