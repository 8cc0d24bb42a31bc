#include "platform/backends/sdl/X11ErrorFilter.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler PreviousHandler = nullptr;

int FilterError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return PreviousHandler != nullptr ? PreviousHandler(display, error) : 0;
}

}  // namespace

void InstallX11ErrorFilter() {
  XErrorHandler current = XSetErrorHandler(FilterError);
  if (current != FilterError) PreviousHandler = current;
}

#else

void InstallX11ErrorFilter() {}

#endif
