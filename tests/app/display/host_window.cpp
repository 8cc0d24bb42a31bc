// A window of another program for the saver to draw into, as a settings dialog's preview
// would give it: host_window WIDTH HEIGHT X Y makes and maps a black window, prints
// "window ID" (decimal), destroys the window on SIGUSR1 (printing "destroyed") and ends on
// SIGTERM.

#include <X11/Xlib.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: host_window WIDTH HEIGHT X Y\n");
    return 2;
  }
  sigset_t waited;
  sigemptyset(&waited);
  sigaddset(&waited, SIGUSR1);
  sigaddset(&waited, SIGTERM);
  sigprocmask(SIG_BLOCK, &waited, nullptr);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "host_window: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  // Placed where asked even under a window manager, like a dialog's preview area.
  attributes.override_redirect = True;
  Window window = XCreateWindow(display, RootWindow(display, screen), std::atoi(argv[3]),
                                std::atoi(argv[4]), unsigned(std::atoi(argv[1])),
                                unsigned(std::atoi(argv[2])), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("window %lu\n", window);
  std::fflush(stdout);

  for (;;) {
    int signal = 0;
    sigwait(&waited, &signal);
    if (signal == SIGTERM) break;
    XDestroyWindow(display, window);
    XSync(display, False);
    std::printf("destroyed\n");
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
