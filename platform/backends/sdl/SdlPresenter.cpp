#include "platform/backends/sdl/SdlPresenter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Region.h"

namespace {

SDL_Rect ToSdlRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

bool HoldsXrgb(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_XRGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

// The damaged rectangles inside the window into rects (whose memory is kept from present to
// present), and how many pixels they hold.
uint64_t ClipDamage(const TRegion& damage, const TRect& bounds, std::vector<TRect>& rects) {
  rects.clear();
  uint64_t pixels = 0;
  for (const TRect& damaged : damage.Rects()) {
    TRect r;
    if (!IntersectRect(r, damaged, bounds)) continue;
    rects.push_back(r);
    pixels += uint64_t(r.Width()) * uint64_t(r.Height());
  }
  return pixels;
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

TSdlPresenter::TSdlPresenter(TSdlPixels Pixels) : Pixels_(Pixels) {}

TSdlPresenter::~TSdlPresenter() = default;

// The window's pixel memory is the attached bitmap's: a shared segment, or SDL's window
// surface. Either is remade after a size change, and the bitmap gets the new memory before
// anything can draw again. True when new memory was lent; its pixels are lost then, and
// unless the bitmap is just being attached the window layer is sent Expose to paint them
// again.
bool TSdlPresenter::Lend(TSdlWindow& Window, bool Attaching) {
  if (Window.Attached == nullptr) return false;
  TBitmap::TLentPixels lent;
  if (!LendShared(Window, lent) && !LendSurface(Window, lent)) return false;
  Window.Attached->LendPixels(lent, Attaching);
  return true;
}

// The shared connection, opened with the first window that wants it.
TX11ShmConnection* TSdlPresenter::SharedConnection(SDL_Window* Window) {
  if (!SharedTried_ && Pixels_ == TSdlPixels::SharedWhereUsable) {
    SharedTried_ = true;
    Shm_ = TX11ShmConnection::Open(Window);
  }
  return Shm_.get();
}

// True when a new segment was made for Lent. A window that cannot have one (or no longer
// can) is left to SDL's window surface for good.
bool TSdlPresenter::LendShared(TSdlWindow& Window, TBitmap::TLentPixels& Lent) {
  if (Window.SurfaceOnly) return false;
  TX11ShmConnection* connection = SharedConnection(Window.Sdl);
  if (connection == nullptr) {
    Window.SurfaceOnly = true;
    return false;
  }
  int32_t width = 0, height = 0;
  SDL_GetWindowSize(Window.Sdl, &width, &height);
  if (Window.Shared != nullptr && Window.Shared->Width() == width && Window.Shared->Height() == height)
    return false;
  // The old segment goes first, as SDL's surface does, so that a resize never holds two
  // screens' worth; the bitmap does not read it again.
  Window.Shared.reset();
  Window.Shared = TX11ShmSurface::Make(*connection, Window.Sdl, width, height);
  if (Window.Shared == nullptr) {
    Window.SurfaceOnly = true;
    return false;
  }
  Lent = Window.Shared->Pixels();
  return true;
}

// SDL_GetWindowSurface after a size change frees the old surface and makes a new one, so
// this is the one place that calls it. A surface lent here carries its window in userdata,
// which tells a remade one even at the old address. True when a new surface is in Lent.
bool TSdlPresenter::LendSurface(TSdlWindow& Window, TBitmap::TLentPixels& Lent) {
  if (!Window.SurfaceOnly) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(Window.Sdl);
  if (surface != nullptr && surface == Window.Surface && surface->userdata == &Window) return false;
  Window.Surface = surface;
  if (surface != nullptr && HoldsXrgb(*surface)) {
    Window.Converted = {};
    Lent = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
  } else {
    const int32_t width = surface != nullptr ? surface->w : 0, height = surface != nullptr ? surface->h : 0;
    Window.Converted.assign(size_t(width) * size_t(height), 0);
    Lent = {Window.Converted.data(), width, height, width * 4};
  }
  if (surface != nullptr) surface->userdata = &Window;
  return true;
}

void TSdlPresenter::Attach(TSdlWindow& Window, TBitmap& Surface) {
  // The pixels are copied over from what the bitmap draws into now, which may be the old
  // memory of this very window: it goes once the new is lent.
  std::unique_ptr<TX11ShmSurface> previous = std::move(Window.Shared);
  Window.Attached = &Surface;
  Window.Surface = nullptr;
  Lend(Window, true);
}

bool TSdlPresenter::Present(TSdlWindow& Window, const TRegion& Damage) {
  if (Window.Attached == nullptr) return false;
  if (Lend(Window)) return true;
  if (Window.Shared != nullptr) {
    const uint64_t pixels = ClipDamage(Damage, {0, 0, Window.Shared->Width(), Window.Shared->Height()}, Rects_);
    if (Rects_.empty()) return false;
    Window.Shared->Put(Rects_);
    Stats_.SharedPuts += Rects_.size();
    Record_.Add(Rects_);
    ++Stats_.Presents;
    Stats_.LastPixels = pixels;
    Stats_.TotalPixels += pixels;
    return false;
  }
  if (Window.Surface == nullptr) return false;
  SDL_Surface& target = *Window.Surface;
  const uint64_t pixels = ClipDamage(Damage, {0, 0, target.w, target.h}, Rects_);
  SdlRects_.clear();
  for (const TRect& r : Rects_) {
    if (!Window.Converted.empty()) ConvertRect(*Window.Attached, target, r);
    SdlRects_.push_back(ToSdlRect(r));
  }
  if (SdlRects_.empty()) return false;
  SDL_UpdateWindowSurfaceRects(Window.Sdl, SdlRects_.data(), int(SdlRects_.size()));
  Record_.Add(Rects_);
  ++Stats_.Presents;
  Stats_.LastPixels = pixels;
  Stats_.TotalPixels += pixels;
  return false;
}

void TSdlPresenter::Restore(TSdlWindow& Window) {
  if (Window.Shared != nullptr) {
    Window.Shared->Put({{0, 0, Window.Shared->Width(), Window.Shared->Height()}});
    ++Stats_.SharedPuts;
    Stats_.RestoredPixels += uint64_t(Window.Shared->Width()) * uint64_t(Window.Shared->Height());
    return;
  }
  if (Window.Surface == nullptr) return;
  SDL_UpdateWindowSurface(Window.Sdl);
  Stats_.RestoredPixels += uint64_t(Window.Surface->w) * uint64_t(Window.Surface->h);
}

bool TSdlPresenter::FencePresents(bool MayWait) {
  // A look reads nothing: right after a put the completion has rarely come yet, and the
  // wait that follows takes it.
  if (Shm_ == nullptr || !MayWait) return false;
  if (Shm_->Fence()) ++Stats_.FenceWaits;
  return Shm_->TakeFailure();
}

void TSdlPresenter::SettlePuts() {
  if (Shm_ != nullptr) Shm_->Fence();
}

// A request on the shared connection failed (puts are only refused for a good reason): the
// window goes back to SDL's surface, whose new memory is painted again on Expose.
bool TSdlPresenter::FallBack(TSdlWindow& Window) {
  Window.SurfaceOnly = true;
  if (Window.Shared == nullptr) return false;
  Window.Surface = nullptr;
  bool lent = Lend(Window);
  Window.Shared.reset();
  return lent;
}

void TSdlPresenter::CloseConnection() { Shm_.reset(); }
