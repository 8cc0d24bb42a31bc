/*
 * Reports changes of the X server's monitors from RandR events on a connection of its own. Handle
 * runs per event and only flags a screen or output change; Drained, called by the watcher after a
 * batch, calls OnChange once for the lot. Without a display or RandR no watcher is made and
 * OnChange never runs.
 */
#include "platform/backends/sdl/MonitorWatch.h"

#include "platform/backends/sdl/X11EventThread.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

TMonitorWatch::TMonitorWatch(std::function<void()> OnChange) : OnChange_(std::move(OnChange)) {
  Display* display = XOpenDisplay(nullptr);
  // Without a display, Watcher_ stays empty and nothing is reported.
  if (display == nullptr) return;
  int errorBase = 0;
  if (!XRRQueryExtension(display, &EventBase_, &errorBase)) {
    XCloseDisplay(display);
    return;
  }
  XRRSelectInput(display, DefaultRootWindow(display),
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  XFlush(display);
  Watcher_ = std::make_unique<TX11EventThread>(display, [this](void* event) { return Handle(event); },
                                               [this] { Drained(); });
}

TMonitorWatch::~TMonitorWatch() = default;

bool TMonitorWatch::Handle(void* Event) {
  XEvent& event = *static_cast<XEvent*>(Event);
  // Keeps Xlib's cached screen size in step with the change.
  XRRUpdateConfiguration(&event);
  // RRNotify carries the crtc and output changes selected above.
  if (event.type == EventBase_ + RRScreenChangeNotify || event.type == EventBase_ + RRNotify) Changed_ = true;
  return true;
}

// One change comes as several notifications; one call for the lot is enough.
void TMonitorWatch::Drained() {
  if (!Changed_) return;
  Changed_ = false;
  OnChange_();
}

#else

TMonitorWatch::TMonitorWatch(std::function<void()>) {}
TMonitorWatch::~TMonitorWatch() = default;

#endif
