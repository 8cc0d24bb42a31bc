#include "tools/tolvan-idle/X11IdleSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Xlib ends the program when the handler returns; it runs inside Xlib, so nothing may unwind
// through it: the line is written here.
int ConnectionLost(Display* display) {
  std::fprintf(stderr, "tolvan-idle: lost the connection to the display %s\n", DisplayString(display));
  std::_Exit(1);
}

class TX11IdleSource final : public TIdleSource {
 public:
  TX11IdleSource(Display* display, int eventBase) : Display_(display), EventBase_(eventBase) {
    XScreenSaverSelectInput(Display_, DefaultRootWindow(Display_), ScreenSaverNotifyMask);
    int interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(Display_, &UserTimeout_, &interval, &blanking, &exposures);
    XFlush(Display_);
  }
  ~TX11IdleSource() override { XCloseDisplay(Display_); }

  const char* Name() const override { return "MIT-SCREEN-SAVER"; }
  int Descriptor() const override { return ConnectionNumber(Display_); }
  void Flush() override { XFlush(Display_); }
  // A reply waited for (the state asked at start, the timer's settings) may bring a notice
  // read along with it, which the connection's descriptor no longer shows.
  bool Queued() override { return XEventsQueued(Display_, QueuedAfterReading) > 0; }

  std::vector<TIdleEvent> Dispatch() override {
    std::vector<TIdleEvent> events;
    // XPending reads the connection; at end of file it calls the I/O error handler.
    while (XPending(Display_) > 0) {
      XEvent event;
      XNextEvent(Display_, &event);
      if (event.type != EventBase_ + ScreenSaverNotify) continue;
      const auto& notice = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
      if (notice.state == ScreenSaverOn) events.push_back(TIdleEvent::Idle);
      // Our own reset before the saver starts turns the server's saver off as well; only
      // input ends the idle period.
      else if (notice.state == ScreenSaverOff && !notice.forced) events.push_back(TIdleEvent::Active);
    }
    return events;
  }

  // As `xset s N` does: the server's timer is the one the desktop and its programs know about.
  void SetTimeout(std::optional<std::chrono::seconds> timeout) override {
    int current = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(Display_, &current, &interval, &blanking, &exposures);
    int wanted = timeout ? int(timeout->count()) : UserTimeout_;
    if (wanted != current) XSetScreenSaver(Display_, wanted, interval, blanking, exposures);
  }
  bool FollowsDesktopTimeout() const override { return true; }

  bool IdleNow() override {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    bool on = info != nullptr && XScreenSaverQueryInfo(Display_, DefaultRootWindow(Display_), info) != 0 &&
              info->state == ScreenSaverOn;
    XFree(info);
    return on;
  }

  void BeforeSaverStart() override {
    XResetScreenSaver(Display_);
    XSync(Display_, False);
    IdleAtStart_ = IdleMilliseconds();
    StartedAt_ = Clock::now();
  }

  bool InputSinceSaverStart() override {
    long idle = IdleMilliseconds();
    if (idle < 0 || IdleAtStart_ < 0) return false;
    long elapsed = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - StartedAt_).count());
    // Without input the server's idle time grew as our clock did; a quarter second covers
    // the two clocks' reading at different moments.
    return idle + 250 < IdleAtStart_ + elapsed;
  }

  const char* OtherSaver() override {
    return XScreenSaverDaemonRuns() ? "XScreenSaver's daemon runs on this display and owns its idleness" : "";
  }
  const char* ReasonToStayOut() override {
    if (*OtherSaver() != '\0') return OtherSaver();
    return MonitorIsOff() ? "the monitor is off" : "";
  }

 private:
  long IdleMilliseconds() {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    long idle = -1;
    if (info != nullptr && XScreenSaverQueryInfo(Display_, DefaultRootWindow(Display_), info) != 0)
      idle = long(info->idle);
    XFree(info);
    return idle;
  }

  // The daemon marks a window of its own, a child of the root, with its version; its
  // command-line tool finds it the same way.
  bool XScreenSaverDaemonRuns() {
    Atom version = XInternAtom(Display_, "_SCREENSAVER_VERSION", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(Display_, DefaultRootWindow(Display_), &root, &parent, &children, &count) == 0) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(Display_, children[i], version, 0, 0, False, XA_STRING, &type, &format, &items, &after,
                             &data) == Success)
        found = type != None;
      if (data != nullptr) XFree(data);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  bool MonitorIsOff() {
    int eventBase = 0, errorBase = 0;
    if (!DPMSQueryExtension(Display_, &eventBase, &errorBase) || !DPMSCapable(Display_)) return false;
    CARD16 level = 0;
    BOOL enabled = False;
    return DPMSInfo(Display_, &level, &enabled) && enabled && level != DPMSModeOn;
  }

  Display* Display_;
  int EventBase_;
  int UserTimeout_ = 0;  // what the user set before we came, given back when our time is unset
  long IdleAtStart_ = -1;
  Clock::time_point StartedAt_{};
};

}  // namespace

std::unique_ptr<TIdleSource> OpenX11IdleSource(std::string* reason) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *reason = "DISPLAY is not set";
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    *reason = std::string("cannot open the display ") + name;
    return nullptr;
  }
  int eventBase = 0, errorBase = 0;
  if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
    XCloseDisplay(display);
    *reason = "the X server lacks the MIT-SCREEN-SAVER extension";
    return nullptr;
  }
  XSetIOErrorHandler(ConnectionLost);
  return std::make_unique<TX11IdleSource>(display, eventBase);
}
