// What the program asks of the desktop beyond its windows: the input grab, the cursor and
// the screen-saver flag.
#include <SDL.h>

#include "platform/backends/sdl/SdlBackend.h"

// The window holding the grab is the program's topmost: the password prompt must come
// above the stay-on-top saver window even though the prompt is an ordinary dialog.
void TSdlBackend::SetInputGrab(TWindowHandle Window) {
  if (Window == Grab_) return;
  TWindowHandle previous = Grab_;
  Grab_ = Window;
  if (TWindow* old = Find(previous)) {
    SDL_SetWindowKeyboardGrab(old->Sdl, SDL_FALSE);
    SDL_SetWindowMouseGrab(old->Sdl, SDL_FALSE);
    ApplyStayOnTop(previous, *old);
  }
  if (TWindow* now = Find(Window); now != nullptr && !now->Hosted) {
    ApplyStayOnTop(Window, *now);
    // SDL takes the grab on the display when the window has the focus.
    SDL_RaiseWindow(now->Sdl);
    SDL_SetWindowInputFocus(now->Sdl);
    SDL_SetWindowKeyboardGrab(now->Sdl, SDL_TRUE);
    SDL_SetWindowMouseGrab(now->Sdl, SDL_TRUE);
    MoveFocus(Window);
  } else {
    Grab_ = 0;
  }
}

bool TSdlBackend::HoldsKeyboardGrab(TWindowHandle Window) const {
  const TWindow* window = Find(Window);
  return window != nullptr && SDL_GetGrabbedWindow() == window->Sdl &&
         SDL_GetWindowKeyboardGrab(window->Sdl) == SDL_TRUE;
}

void TSdlBackend::SetCursorVisible(bool Visible) {
  SDL_ShowCursor(Visible ? SDL_ENABLE : SDL_DISABLE);
}

bool TSdlBackend::SetScreenSaverRunning(bool Running) {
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
