/*
 * Implements TEventWait with an eventfd and, on X11 builds, the descriptor of SDL's display
 * connection, which Attach records. Wait polls both together, drains the eventfd when it fired so
 * later waits sleep again, and reports only whether the X side is readable.
 */
#include "platform/backends/sdl/EventWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/core/Exceptions.h"

#ifdef TOLVAN_SDL_HAS_XLIB
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

TEventWait::TEventWait() {
  // Non-blocking, so a Wake on a full counter fails at once instead of blocking the thread that
  // wakes.
  WakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (WakeFd_ < 0) throw Exception("cannot make the event loop's wake-up descriptor");
}

TEventWait::~TEventWait() { close(WakeFd_); }

void TEventWait::Wake() {
  uint64_t one = 1;
  // A full counter already means a wake-up is pending.
  while (write(WakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

#ifdef TOLVAN_SDL_HAS_XLIB

void TEventWait::Attach(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display_ = info.info.x11.display;
}

bool TEventWait::EventsQueued() const {
  // QueuedAlready only counts what Xlib holds; it never reads the socket.
  return Display_ != nullptr && XEventsQueued(static_cast<Display*>(Display_), QueuedAlready) > 0;
}

bool TEventWait::Wait(int TimeoutMs) {
  // No XFlush here: it reads the connection too, and SDL flushes after each of its calls.
  Display* display = static_cast<Display*>(Display_);
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {WakeFd_, POLLIN, 0}};
  // False on timeout or poll error; a negative TimeoutMs makes poll wait with no limit.
  if (poll(fds, 2, TimeoutMs) <= 0) return false;
  if (fds[1].revents != 0) {
    uint64_t count = 0;
    // Reading resets the counter to zero, so several Wakes before one Wait end only that Wait.
    [[maybe_unused]] ssize_t got = read(WakeFd_, &count, sizeof count);
  }
  return fds[0].revents != 0;
}

#else

void TEventWait::Attach(SDL_Window*) {}
bool TEventWait::EventsQueued() const { return false; }
bool TEventWait::Wait(int) { return false; }

#endif
