#pragma once
// One window of the SDL backend: SDL's window, its parameters and the pixel memory lent to
// its form (TSdlPresenter makes and shows that memory; TSdlBackend does the rest).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backends/sdl/X11ShmSurface.h"
#include "platform/graphics/PixelMemory.h"
#include "platform/ui/Backend.h"

struct SDL_Window;
struct SDL_Surface;
class TBitmap;

struct TSdlWindow {
  SDL_Window* Sdl = nullptr;
  TWindowParams Params;
  // The window surface lent to Attached; it keeps every pixel drawn, so that an exposure
  // is answered without the window layer.
  SDL_Surface* Surface = nullptr;
  TBitmap* Attached = nullptr;
  // Lent instead of the surface when that is not 32-bit XRGB: converted on present.
  std::vector<uint32_t, TPixelAllocator<uint32_t>> Converted;
  // Lent instead of SDL's surface, which is then never made; kept for exposures as well.
  std::unique_ptr<TX11ShmSurface> Shared;
  bool SurfaceOnly = false;  // shared memory is not wanted, not usable, or failed here
  bool Hosted = false;  // drawn into the host window, which belongs to another program
};
