#include "platform/backends/sdl/MonitorWatch.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

}  // namespace

TMonitorWatch::TMonitorWatch(std::function<void()> OnChange) : OnChange_(std::move(OnChange)) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  int errorBase = 0;
  if (!XRRQueryExtension(display, &EventBase_, &errorBase) || pipe2(StopPipe_, O_CLOEXEC) != 0) {
    XCloseDisplay(display);
    return;
  }
  XRRSelectInput(display, DefaultRootWindow(display),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  XFlush(display);
  Display_ = display;
  Watcher_ = std::thread([this] { Watch(); });
}

TMonitorWatch::~TMonitorWatch() {
  if (Display_ == nullptr) return;
  char stop = 'q';
  while (write(StopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
  }
  Watcher_.join();
  XCloseDisplay(X(Display_));
  close(StopPipe_[0]);
  close(StopPipe_[1]);
}

void TMonitorWatch::Watch() {
  Display* display = X(Display_);
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {StopPipe_[0], POLLIN, 0}};
  for (;;) {
    // One change comes as several notifications; one call for the lot is enough.
    bool changed = false;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      XRRUpdateConfiguration(&event);
      if (event.type == EventBase_ + RRScreenChangeNotify || event.type == EventBase_ + RRNotify) changed = true;
    }
    if (changed) OnChange_();
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
  }
}

#else

TMonitorWatch::TMonitorWatch(std::function<void()>) {}
TMonitorWatch::~TMonitorWatch() = default;
void TMonitorWatch::Watch() {}

#endif
