/*
 * Grabs the keyboard for SDL's X11 window, retrying every 50 ms until the deadline. Without an X11
 * window there is nothing to grab, so it reports success.
 */
#include "platform/backends/sdl/X11KeyboardGrab.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

bool GrabX11Keyboard(SDL_Window* Window, int TimeoutMs) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (Window == nullptr || !SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    // The grab SDL asks for itself, so that its own later release ends it too.
    int result = XGrabKeyboard(display, info.info.x11.window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) return true;
    // The deadline is checked only after an attempt, so TimeoutMs 0 still tries once before
    // returning false.
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

#else

bool GrabX11Keyboard(SDL_Window*, int) { return true; }

#endif
