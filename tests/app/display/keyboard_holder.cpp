// Holds the X keyboard grab until it is ended, as a screen locker does: prints "held" once
// the grab is taken.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  if (XGrabKeyboard(display, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync, CurrentTime) !=
      GrabSuccess)
    return 2;
  XSync(display, False);
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) pause();
}
