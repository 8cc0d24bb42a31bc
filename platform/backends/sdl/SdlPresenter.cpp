#include "platform/backends/sdl/SdlPresenter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

namespace {

SDL_Rect ToSdlRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

bool HoldsXrgb(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_XRGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Converts a rectangle of 0x00RRGGBB pixels into a window surface of another format.
void ConvertRect(const TBitmap& source, SDL_Surface& target, const TRect& r) {
  const uint8_t* from = source.ScanLine(r.Top) + size_t(r.Left) * 4;
  auto* to = static_cast<uint8_t*>(target.pixels) + size_t(r.Top) * size_t(target.pitch) +
             size_t(r.Left) * target.format->BytesPerPixel;
  SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_XRGB8888, from, source.Stride(),
                    target.format->format, to, target.pitch);
}

}  // namespace

TSdlPresentStats SdlPresentStats() {
  if (auto* sdl = dynamic_cast<TSdlBackend*>(CurrentBackend())) return sdl->PresentStats();
  return {};
}

// The window surface is the attached bitmap's memory. SDL_GetWindowSurface after a size
// change frees the old surface and makes a new one, so this is the one place that calls it,
// and the bitmap gets the new memory before anything can draw again. A surface lent here
// carries its window in userdata, which tells a remade one even at the old address. True
// when new memory was lent; its pixels are lost then, and unless the bitmap is just being
// attached the window layer is sent Expose to paint them again.
bool TSdlBackend::Lend(TWindowHandle Handle, TWindow& Window, bool Attaching) {
  if (Window.Attached == nullptr) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(Window.Sdl);
  if (surface != nullptr && surface == Window.Surface && surface->userdata == &Window) return false;
  Window.Surface = surface;
  TBitmap::TLentPixels lent;
  if (surface != nullptr && HoldsXrgb(*surface)) {
    Window.Converted = {};
    lent = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
  } else {
    const int32_t width = surface != nullptr ? surface->w : 0, height = surface != nullptr ? surface->h : 0;
    Window.Converted.assign(size_t(width) * size_t(height), 0);
    lent = {Window.Converted.data(), width, height, width * 4};
  }
  if (surface != nullptr) surface->userdata = &Window;
  Window.Attached->LendPixels(lent, Attaching);
  if (!Attaching) {
    TInputEvent expose;
    expose.Kind = TInputKind::Expose;
    expose.Window = Handle;
    Push(expose);
  }
  return true;
}

void TSdlBackend::AttachSurface(TWindowHandle Window, TBitmap& Surface) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  window->Attached = &Surface;
  window->Surface = nullptr;
  Lend(Window, *window, true);
}

void TSdlBackend::Present(TWindowHandle Window, const TRegion& Damage) {
  TWindow* window = Find(Window);
  // New memory holds nothing worth showing: the repaint asked for presents it.
  if (window == nullptr || window->Attached == nullptr || Lend(Window, *window) || window->Surface == nullptr) return;
  SDL_Surface& target = *window->Surface;
  const TRect bounds{0, 0, target.w, target.h};
  std::vector<SDL_Rect> rects;
  uint64_t pixels = 0;
  for (const TRect& damaged : Damage.Rects()) {
    TRect r;
    if (!IntersectRect(r, damaged, bounds)) continue;
    if (!window->Converted.empty()) ConvertRect(*window->Attached, target, r);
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
  if (Window.Surface == nullptr) return;
  SDL_UpdateWindowSurface(Window.Sdl);
  Stats_.RestoredPixels += uint64_t(Window.Surface->w) * uint64_t(Window.Surface->h);
}
