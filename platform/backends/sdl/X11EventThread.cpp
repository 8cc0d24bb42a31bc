/*
 * Read runs on its own thread from construction until the destructor writes a byte to the stop
 * pipe. Each round hands every pending event to OnEvent_, then calls OnDrained_, then sleeps in
 * poll on both the X socket and the pipe. The destructor joins the thread before it closes the
 * display, so the connection is never used after it is closed.
 */
#include "platform/backends/sdl/X11EventThread.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/Exceptions.h"

TX11EventThread::TX11EventThread(void* Display, TEventHandler OnEvent, TDrainedHandler OnDrained)
    : Display_(Display), OnEvent_(std::move(OnEvent)), OnDrained_(std::move(OnDrained)) {
  // The destructor will not run if this throws, so the display handed over is closed here.
  if (pipe2(StopPipe_, O_CLOEXEC) != 0) {
    XCloseDisplay(static_cast<::Display*>(Display_));
    throw Exception("cannot make a pipe");
  }
  Thread_ = std::thread([this] { Read(); });
}

TX11EventThread::~TX11EventThread() {
  char stop = 'q';
  // Retried on EINTR so that the stop byte surely reaches the sleeping poll.
  while (write(StopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
  }
  Thread_.join();
  XCloseDisplay(static_cast<::Display*>(Display_));
  close(StopPipe_[0]);
  close(StopPipe_[1]);
}

void TX11EventThread::Read() {
  auto* display = static_cast<::Display*>(Display_);
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {StopPipe_[0], POLLIN, 0}};
  for (;;) {
    // A lost connection ends the process inside XPending (the display-loss handler).
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (!OnEvent_(&event)) return;
    }
    if (OnDrained_) OnDrained_();
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
  }
}

#endif
