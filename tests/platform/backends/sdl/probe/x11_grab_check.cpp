// Asks the X server for the keyboard and the pointer as another client would and says
// whether someone else holds them: "keyboard AlreadyGrabbed pointer AlreadyGrabbed".

#include <X11/Xlib.h>

#include <cstdio>

namespace {

const char* GrabResultName(int result) {
  switch (result) {
    case GrabSuccess: return "GrabSuccess";
    case AlreadyGrabbed: return "AlreadyGrabbed";
    case GrabInvalidTime: return "GrabInvalidTime";
    case GrabNotViewable: return "GrabNotViewable";
    case GrabFrozen: return "GrabFrozen";
    default: return "Unknown";
  }
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_grab_check: cannot open the display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
  std::printf("keyboard %s pointer %s\n", GrabResultName(keyboard), GrabResultName(pointer));
  XCloseDisplay(display);
  return 0;
}
