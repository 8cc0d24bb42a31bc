#include "platform/backends/sdl/SdlGrabs.h"

#include <SDL.h>

#include "platform/backends/sdl/X11KeyboardGrab.h"

namespace {

// How long another client may keep the keyboard before the saver gives up: long enough for
// a key or a menu being let go, short enough that nobody sees a saver they cannot end.
constexpr int kKeyboardWaitMs = 1000;

}  // namespace

void TSdlGrabs::SetInputGrab(TWindowHandle Window) {
  if (Window == Grab_) return;
  TWindowHandle previous = Grab_;
  Grab_ = Window;
  if (TSdlWindow* old = Windows_.Find(previous)) {
    SDL_SetWindowKeyboardGrab(old->Sdl, SDL_FALSE);
    SDL_SetWindowMouseGrab(old->Sdl, SDL_FALSE);
    Windows_.SetOnTop(*old, old->Params.StayOnTop);
  }
  if (TSdlWindow* now = Windows_.Find(Window); now != nullptr && !now->Hosted) {
    Windows_.SetOnTop(*now, true);
    // SDL takes the grab on the display when the window has the focus.
    Windows_.Raise(*now);
    SDL_SetWindowKeyboardGrab(now->Sdl, SDL_TRUE);
    SDL_SetWindowMouseGrab(now->Sdl, SDL_TRUE);
    // Between the program's own windows the grab only moves; taking it anew can be refused.
    if (previous == 0 && !GrabX11Keyboard(now->Sdl, kKeyboardWaitMs)) {
      SetInputGrab(0);
      throw EKeyboardHeld();
    }
    Input_.MoveFocus(Window);
  } else {
    Grab_ = 0;
  }
}

bool TSdlGrabs::HoldsKeyboardGrab(TWindowHandle Window) const {
  const TSdlWindow* window = Windows_.Find(Window);
  return window != nullptr && SDL_GetGrabbedWindow() == window->Sdl &&
         SDL_GetWindowKeyboardGrab(window->Sdl) == SDL_TRUE;
}

void TSdlGrabs::SetCursorVisible(bool Visible) { SDL_ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE); }

bool TSdlGrabs::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  ScreenSaverRunning_ = Running;
  if (Running) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
    SetInputGrab(0);
  }
  return previous;
}

void TSdlGrabs::Release() {
  SetInputGrab(0);
  SDL_EnableScreenSaver();
  SDL_ShowCursor(SDL_ENABLE);
}
