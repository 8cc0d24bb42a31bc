/*
 * Keeps the backend's SDL windows in a handle table and applies the window layer's parameters to
 * them. Created windows start hidden and are placed by Place, which switches a borderless window
 * covering a single monitor's screen into desktop full screen and back. Hosted windows wrap
 * another program's window and are never placed. HandleOf maps SDL's window ids back to handles
 * for input.
 */
#include "platform/backends/sdl/SdlWindows.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/backends/sdl/HostWindow.h"
#include "platform/core/Exceptions.h"

// Borderless and reaching every edge: on a 1920x1080 screen, bounds from 0,0 to 1920,1080 cover
// it, while bounds ending at 1079 do not.
bool CoversScreen(const TWindowParams& Params, const TScreenSize& Screen) {
  const TRect& b = Params.ClientBounds;
  return Params.Border == TWindowBorder::None && b.Left <= 0 && b.Top <= 0 && b.Right >= Screen.Width &&
         b.Bottom >= Screen.Height;
}

TWindowHandle TSdlWindows::Create(const TWindowParams& Params, const TSdlScreen& Screen) {
  const TRect& b = Params.ClientBounds;
  // Made hidden, with Params.Visible cleared to match, so the window appears only through Show.
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (Params.Border == TWindowBorder::None) flags |= SDL_WINDOW_BORDERLESS;
  if (Params.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // A zero or negative size still makes a 1x1 window.
  SDL_Window* sdl = SDL_CreateWindow(Params.Title.c_str(), b.Left, b.Top,
                                     std::max(1, b.Width()), std::max(1, b.Height()), flags);
  if (sdl == nullptr) throw Exception(std::string("cannot create a window: ") + SDL_GetError());
  TWindowHandle handle = Table_.Add();
  TWindow& window = *Table_.Find(handle);
  window.Sdl = sdl;
  window.Params = Params;
  window.Params.Visible = false;
  Properties_.Identify(sdl, Params);
  // Place runs although the window was created at its bounds, so that a window covering the screen
  // is switched to full screen here.
  Place(window, Params, Screen);
  return handle;
}

TWindowHandle TSdlWindows::CreateHosted(uint64_t HostWindow, const TWindowParams& Params) {
  SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(HostWindow)));
  if (sdl == nullptr) throw Exception(std::string("cannot draw into the window: ") + SDL_GetError());
  TWindowHandle handle = Table_.Add();
  TWindow& window = *Table_.Find(handle);
  window.Sdl = sdl;
  window.Params = Params;
  window.Hosted = true;
  FollowHostWindowSize(sdl);
  return handle;
}

void TSdlWindows::Update(TWindow& Window, const TWindowParams& Params, const TSdlScreen& Screen, bool OnTop) {
  TWindowParams old = Window.Params;
  Window.Params = Params;
  // The visibility kept is the window's own, which only Show and Hide change.
  Window.Params.Visible = old.Visible;
  // A hosted window only records the parameters; nothing is applied to it.
  if (Window.Hosted) return;
  if (Params.Title != old.Title) SDL_SetWindowTitle(Window.Sdl, Params.Title.c_str());
  if (Params.Border != old.Border)
    SDL_SetWindowBordered(Window.Sdl, Params.Border == TWindowBorder::None ? SDL_FALSE : SDL_TRUE);
  // The stacking applied is OnTop, not Params.StayOnTop, so the caller decides it.
  if (Params.StayOnTop != old.StayOnTop) SetOnTop(Window, OnTop);
  Place(Window, Params, Screen);
  // A modal change is applied only to a window already shown.
  if (old.Visible && Params.Modal != old.Modal) Properties_.ChangeModal(Window.Sdl, Params.Modal);
}

// A borderless window over the whole screen of one monitor is made a desktop full-screen
// window: window managers keep panels and docks off it then, and Wayland places windows only
// that way. SDL's full screen fills one monitor only, so over several the window stays a
// borderless one on top, placed and sized to cover them all.
void TSdlWindows::Place(TWindow& Window, const TWindowParams& Params, const TSdlScreen& Screen) {
  const TRect& b = Params.ClientBounds;
  bool fullScreen = CoversScreen(Params, Screen.Size) && !Screen.SeveralMonitors;
  bool isFullScreen = (SDL_GetWindowFlags(Window.Sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Full screen is left before the size and position are set, so that they apply to an ordinary
  // window.
  if (!fullScreen && isFullScreen) SDL_SetWindowFullscreen(Window.Sdl, 0);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(Window.Sdl, &x, &y);
  SDL_GetWindowSize(Window.Sdl, &w, &h);
  // Size and position are requested only where they differ.
  if (w != b.Width() || h != b.Height())
    SDL_SetWindowSize(Window.Sdl, std::max(1, b.Width()), std::max(1, b.Height()));
  if (x != b.Left || y != b.Top) SDL_SetWindowPosition(Window.Sdl, b.Left, b.Top);
  // Full screen is entered last, once the window sits at its bounds.
  if (fullScreen && !isFullScreen) SDL_SetWindowFullscreen(Window.Sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void TSdlWindows::Show(TWindow& Window) {
  Window.Params.Visible = true;
  const TWindow* owner = Find(Window.Params.Owner);
  // An owner is passed on only when it is one of ours and not hosted.
  Properties_.BeforeMap(Window.Sdl, Window.Params, owner != nullptr && !owner->Hosted ? owner->Sdl : nullptr);
  SDL_ShowWindow(Window.Sdl);
  Raise(Window);
}

void TSdlWindows::Hide(TWindow& Window) {
  Window.Params.Visible = false;
  SDL_HideWindow(Window.Sdl);
}

// Wayland refuses the focus request, and there the compositor gives the keyboard.
void TSdlWindows::Raise(TWindow& Window) {
  SDL_RaiseWindow(Window.Sdl);
  SDL_SetWindowInputFocus(Window.Sdl);
}

void TSdlWindows::SetOnTop(TWindow& Window, bool OnTop) {
  SDL_SetWindowAlwaysOnTop(Window.Sdl, OnTop ? SDL_TRUE : SDL_FALSE);
}

void TSdlWindows::Destroy(TWindowHandle Window) {
  TWindow* window = Find(Window);
  // An unknown handle is ignored.
  if (window == nullptr) return;
  SDL_DestroyWindow(window->Sdl);
  Table_.Erase(Window);
}

void TSdlWindows::DestroyAll() {
  // Every SDL window is destroyed before the table is emptied.
  for (auto& [handle, window] : Table_) SDL_DestroyWindow(window.Sdl);
  Table_.Clear();
}

TWindowHandle TSdlWindows::HandleOf(uint32_t SdlWindowId) const {
  return Table_.HandleWhere([&](const TWindow& window) { return SDL_GetWindowID(window.Sdl) == SdlWindowId; });
}

TWindowHandle TSdlWindows::Hosted() const {
  return Table_.HandleWhere([](const TWindow& window) { return window.Hosted; });
}
