/*
 * Watches a window of another program over an X connection of its own. The constructor selects
 * structure events on the window, reads its size and hands the connection to a TX11EventThread
 * that calls Handle for each event. Handle keeps the atomic size current on ConfigureNotify and
 * runs OnDestroyed on the window's DestroyNotify, returning false then. FollowHostWindowSize works
 * instead on SDL's own connection.
 */
#include "platform/backends/sdl/HostWindow.h"

#include "platform/backends/sdl/X11EventThread.h"

#include "platform/core/Exceptions.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

namespace {

// Errors on this connection can only be about the watched window, which may go at any
// moment; its DestroyNotify says so in order.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void FollowHostWindowSize(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSelectInput(info.info.x11.display, info.info.x11.window, StructureNotifyMask);
  // Without the flush the selection could wait in Xlib's buffer and resizes go unreported.
  XFlush(info.info.x11.display);
}

THostWindow::THostWindow(uint64_t Window, std::function<void()> OnDestroyed)
    : OnDestroyed_(std::move(OnDestroyed)) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw Exception("cannot open the display to watch the window");
  // Zero picks the root window of the default screen.
  Window_ = Window != 0 ? Window : uint64_t(DefaultRootWindow(display));
  // Select first and ask the size after, so that no change falls between the two.
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  XSelectInput(display, ::Window(Window_), StructureNotifyMask);
  XWindowAttributes attributes{};
  Status found = XGetWindowAttributes(display, ::Window(Window_), &attributes);
  XSetErrorHandler(previous);
  if (found == 0) {
    // No watcher owns the connection yet, so it must be closed here.
    XCloseDisplay(display);
    throw Exception("there is no window " + std::to_string(Window_) + " on the display");
  }
  Width_ = attributes.width;
  Height_ = attributes.height;
  // Watcher_ is declared last and so destroyed first, stopping the thread before the members its
  // callback uses.
  Watcher_ = std::make_unique<TX11EventThread>(display, [this](void* event) { return Handle(event); });
}

THostWindow::~THostWindow() = default;

bool THostWindow::Handle(void* Event) {
  const XEvent& event = *static_cast<XEvent*>(Event);
  // The window is compared because the same connection may report on other windows.
  if (event.type == DestroyNotify && event.xdestroywindow.window == ::Window(Window_)) {
    OnDestroyed_();
    return false;
  }
  // Only a real change of size is stored, so moves leave the values as they are.
  if (event.type == ConfigureNotify && event.xconfigure.window == ::Window(Window_) &&
      (event.xconfigure.width != Width_ || event.xconfigure.height != Height_)) {
    Width_ = event.xconfigure.width;
    Height_ = event.xconfigure.height;
  }
  return true;
}

#else

void FollowHostWindowSize(SDL_Window*) {}

THostWindow::THostWindow(uint64_t, std::function<void()>) {
  throw Exception("drawing into another program's window needs X11, which this build lacks");
}
THostWindow::~THostWindow() = default;

#endif
