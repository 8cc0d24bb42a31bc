#include "platform/backends/sdl/SdlPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

namespace {

SDL_Rect ToSdlRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// Copies a rectangle of 0x00RRGGBB pixels into the window surface.
void CopyRect(const TBitmap& source, SDL_Surface& target, const TRect& r) {
  const uint8_t* from = source.ScanLine(r.Top) + size_t(r.Left) * 4;
  auto* to = static_cast<uint8_t*>(target.pixels) + size_t(r.Top) * size_t(target.pitch) +
             size_t(r.Left) * target.format->BytesPerPixel;
  uint32_t format = target.format->format;
  if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    size_t bytes = size_t(r.Width()) * 4;
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
      std::memcpy(to, from, bytes);
      from += source.Stride();
      to += target.pitch;
    }
  } else {
    SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_XRGB8888, from, source.Stride(),
                      format, to, target.pitch);
  }
}

}  // namespace

TSdlPresentStats SdlPresentStats() {
  if (auto* sdl = dynamic_cast<TSdlBackend*>(CurrentBackend())) return sdl->PresentStats();
  return {};
}

void TSdlBackend::Present(TWindowHandle Window, const TBitmap& Surface, const TRegion& Damage) {
  TWindow* window = Find(Window);
  if (window == nullptr || Surface.PixelFormat() != pf32bit) return;
  SDL_Surface* target = SDL_GetWindowSurface(window->Sdl);
  if (target == nullptr) return;
  TRect bounds{0, 0, std::min(target->w, Surface.Width()), std::min(target->h, Surface.Height())};
  // A new window surface (the first, or after a resize) starts with every pixel, so that
  // an exposure can always be answered from it.
  bool fresh = target != window->Surface || target->w != window->SurfaceWidth ||
               target->h != window->SurfaceHeight;
  if (fresh) {
    if (!bounds.IsEmpty()) CopyRect(Surface, *target, bounds);
    window->Surface = target;
    window->SurfaceWidth = target->w;
    window->SurfaceHeight = target->h;
  }
  TRegion damage = Damage;
  damage.Clip(bounds);
  std::vector<SDL_Rect> rects;
  uint64_t pixels = 0;
  for (const TRect& r : damage.Rects()) {
    if (!fresh) CopyRect(Surface, *target, r);
    rects.push_back(ToSdlRect(r));
    pixels += uint64_t(r.Width()) * uint64_t(r.Height());
  }
  if (rects.empty()) return;
  SDL_UpdateWindowSurfaceRects(window->Sdl, rects.data(), int(rects.size()));
  ++Stats_.Presents;
  Stats_.LastPixels = pixels;
  Stats_.TotalPixels += pixels;
}

void TSdlBackend::Restore(TWindow& Window) {
  SDL_UpdateWindowSurface(Window.Sdl);
  Stats_.RestoredPixels += uint64_t(Window.SurfaceWidth) * uint64_t(Window.SurfaceHeight);
}
