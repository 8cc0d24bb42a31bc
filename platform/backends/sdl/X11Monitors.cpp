/*
 * Opens a short-lived display and asks RandR for its monitors, falling back to Xinerama's heads
 * when RandR gives none. The unique_ptr closes the display on every return.
 */
#include "platform/backends/sdl/X11Monitors.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace {

struct TDisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

std::vector<TMonitor> RandrMonitors(Display* display) {
  std::vector<TMonitor> monitors;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return monitors;
  // Monitors came with RandR 1.5.
  if (!XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5)) return monitors;
  int count = 0;
  // True asks for active monitors only, so monitors that are switched off are left out.
  XRRMonitorInfo* info = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (info == nullptr) return monitors;
  for (int i = 0; i < count; ++i)
    monitors.push_back({Bounds(info[i].x, info[i].y, info[i].width, info[i].height), info[i].primary != 0});
  // The array is Xlib's and is freed only after every entry has been copied into monitors.
  XRRFreeMonitors(info);
  return monitors;
}

std::vector<TMonitor> XineramaHeads(Display* display) {
  std::vector<TMonitor> monitors;
  int eventBase = 0, errorBase = 0;
  if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) return monitors;
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  if (heads == nullptr) return monitors;
  for (int i = 0; i < count; ++i)
    monitors.push_back({Bounds(heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height), i == 0});
  XFree(heads);
  return monitors;
}

}  // namespace

std::vector<TMonitor> ReadX11Monitors() {
  std::unique_ptr<Display, TDisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return {};
  std::vector<TMonitor> monitors = RandrMonitors(display.get());
  // An empty RandR list also triggers this, even when the extension is present at 1.5 and simply
  // lists no monitors.
  if (monitors.empty()) monitors = XineramaHeads(display.get());
  return monitors;
}

#else

// Without Xlib there are never any monitors, just as when the display cannot be opened.
std::vector<TMonitor> ReadX11Monitors() { return {}; }

#endif
