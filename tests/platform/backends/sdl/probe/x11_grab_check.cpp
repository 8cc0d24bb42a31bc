// Asks the X server for the keyboard and the pointer as another client would and says
// whether someone else holds them, and whether the cursor under the pointer shows:
// "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor hidden".

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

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

// A cursor whose every pixel is fully transparent is no cursor at all.
const char* CursorState(Display* display) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) return "unknown";
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return "unknown";
  bool visible = false;
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) != 0) visible = true;
  XFree(image);
  return visible ? "shown" : "hidden";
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
  std::printf("keyboard %s pointer %s cursor %s\n", GrabResultName(keyboard),
              GrabResultName(pointer), CursorState(display));
  XCloseDisplay(display);
  return 0;
}
