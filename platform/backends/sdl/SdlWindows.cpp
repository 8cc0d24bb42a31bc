// The backend's windows: made, changed, placed (full screen or over several monitors),
// raised and destroyed.
#include <SDL.h>

#include <algorithm>

#include "platform/backends/sdl/HostWindow.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/graphics/Bitmap.h"

namespace {

bool CoversScreen(const TWindowParams& params, const TScreenSize& screen) {
  const TRect& b = params.ClientBounds;
  return params.Border == TWindowBorder::None && b.Left <= 0 && b.Top <= 0 &&
         b.Right >= screen.Width && b.Bottom >= screen.Height;
}

}  // namespace

TWindowHandle TSdlBackend::CreateWindow(const TWindowParams& Params) {
  if (Host_ != nullptr && CoversScreen(Params, ScreenSize()) &&
      Windows_.HandleWhere([](const TWindow& w) { return w.Hosted; }) == 0) {
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(Host_->Window())));
    if (sdl == nullptr) throw Exception(std::string("cannot draw into the window: ") + SDL_GetError());
    TWindowHandle handle = Windows_.Add();
    TWindow& window = *Windows_.Find(handle);
    window.Sdl = sdl;
    window.Params = Params;
    window.Hosted = true;
    Titles_.SetWindowTitle(handle, Params.Title, false);
    FollowHostWindowSize(sdl);
    if (!Wait_.Attached()) Wait_.Attach(sdl);
    return handle;
  }
  const TRect& b = Params.ClientBounds;
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (Params.Border == TWindowBorder::None) flags |= SDL_WINDOW_BORDERLESS;
  if (Params.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* sdl = SDL_CreateWindow(Params.Title.c_str(), b.Left, b.Top,
                                     std::max(1, b.Width()), std::max(1, b.Height()), flags);
  if (sdl == nullptr) throw Exception(std::string("cannot create a window: ") + SDL_GetError());
  TWindowHandle handle = Windows_.Add();
  TWindow& window = *Windows_.Find(handle);
  window.Sdl = sdl;
  window.Params = Params;
  window.Params.Visible = false;
  WindowProperties_.Identify(sdl, Params);
  Titles_.SetWindowTitle(handle, Params.Title);
  if (!Wait_.Attached()) Wait_.Attach(sdl);
  ApplyPlacement(window, Params);
  if (Params.Visible) {
    window.Params.Visible = true;
    ShowAndFocus(handle, window);
  }
  return handle;
}

void TSdlBackend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  TWindowParams old = window->Params;
  window->Params = Params;
  Titles_.SetWindowTitle(Window, Params.Title, !window->Hosted);
  // The host's title, place, size and visibility are its owner's.
  if (window->Hosted) return;
  if (Params.Title != old.Title) {
    SDL_SetWindowTitle(window->Sdl, Params.Title.c_str());
  }
  if (Params.Border != old.Border)
    SDL_SetWindowBordered(window->Sdl, Params.Border == TWindowBorder::None ? SDL_FALSE : SDL_TRUE);
  if (Params.StayOnTop != old.StayOnTop) ApplyStayOnTop(Window, *window);
  ApplyPlacement(*window, Params);
  if (Params.Visible && old.Visible && Params.Modal != old.Modal) WindowProperties_.ChangeModal(window->Sdl, Params.Modal);
  if (Params.Visible && !old.Visible) {
    ShowAndFocus(Window, *window);
  } else if (!Params.Visible && old.Visible) {
    SDL_HideWindow(window->Sdl);
    if (Input_.Focus() == Window) MoveFocus(0);
  }
  // A new size, or a full-screen window shown, makes a new surface.
  Lend(Window, *window);
}

// A borderless window over the whole screen of one monitor is made a desktop full-screen
// window: window managers keep panels and docks off it then, and Wayland places windows only
// that way. SDL's full screen fills one monitor only, so over several the window stays a
// borderless one on top, placed and sized to cover them all.
void TSdlBackend::ApplyPlacement(TWindow& Window, const TWindowParams& Params) {
  const TRect& b = Params.ClientBounds;
  bool fullScreen = CoversScreen(Params, ScreenSize()) && !Monitors_.Several;
  bool isFullScreen = (SDL_GetWindowFlags(Window.Sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!fullScreen && isFullScreen) SDL_SetWindowFullscreen(Window.Sdl, 0);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(Window.Sdl, &x, &y);
  SDL_GetWindowSize(Window.Sdl, &w, &h);
  if (w != b.Width() || h != b.Height())
    SDL_SetWindowSize(Window.Sdl, std::max(1, b.Width()), std::max(1, b.Height()));
  if (x != b.Left || y != b.Top) SDL_SetWindowPosition(Window.Sdl, b.Left, b.Top);
  if (fullScreen && !isFullScreen) SDL_SetWindowFullscreen(Window.Sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void TSdlBackend::ShowAndFocus(TWindowHandle Handle, TWindow& Window) {
  const TWindow* owner = Find(Window.Params.Owner);
  WindowProperties_.BeforeMap(Window.Sdl, Window.Params, owner != nullptr && !owner->Hosted ? owner->Sdl : nullptr);
  SDL_ShowWindow(Window.Sdl);
  SDL_RaiseWindow(Window.Sdl);
  // Without a window manager nobody else gives the keyboard to a new window. Wayland
  // refuses this call, and there the compositor does it.
  SDL_SetWindowInputFocus(Window.Sdl);
  MoveFocus(Handle);
}

void TSdlBackend::DestroyWindow(TWindowHandle Window) {
  TWindow* window = Find(Window);
  if (window == nullptr) return;
  if (Grab_ == Window) SetInputGrab(0);
  if (Input_.Focus() == Window) MoveFocus(0);
  if (window->Attached != nullptr) window->Attached->TakeBackPixels();
  if (window->Shared != nullptr) {
    window->Shared.reset();
    Presenter_.SettlePuts();
  }
  SDL_DestroyWindow(window->Sdl);
  Windows_.Erase(Window);
  Titles_.ForgetWindow(Window);
}

void TSdlBackend::RaiseWindow(TWindowHandle Window) {
  TWindow* window = Find(Window);
  if (window == nullptr || window->Hosted) return;
  SDL_RaiseWindow(window->Sdl);
  SDL_SetWindowInputFocus(window->Sdl);
  MoveFocus(Window);
}

void TSdlBackend::ApplyStayOnTop(TWindowHandle Handle, TWindow& Window) {
  bool onTop = Window.Params.StayOnTop || Handle == Grab_;
  SDL_SetWindowAlwaysOnTop(Window.Sdl, onTop ? SDL_TRUE : SDL_FALSE);
}
