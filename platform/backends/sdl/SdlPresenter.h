#pragma once
// Presentation: the window's pixel memory (a segment shared with the X server, or SDL's
// window surface) lent to the form, the damaged rectangles put on the display, and an
// exposure answered from the memory kept since.

#include <cstdint>

// What the presents have cost, for tests and benchmarks.
struct TSdlPresentStats {
  uint64_t Presents = 0;        // presents that handed pixels to SDL
  uint64_t LastPixels = 0;      // pixels handed to SDL by the latest of them
  uint64_t TotalPixels = 0;     // pixels handed to SDL by all of them
  uint64_t RestoredPixels = 0;  // pixels shown again from a window's kept surface on exposure
  uint64_t SharedPuts = 0;      // image puts from shared memory, one per rectangle
  uint64_t FenceWaits = 0;      // times drawing had to wait for the server to read a put
};

// The installed backend's present figures when it is the SDL backend, scaled or not; all
// zero otherwise.
TSdlPresentStats SdlPresentStats();
