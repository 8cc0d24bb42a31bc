/*
 * Opens, reads and writes the compositor connection and ends the program when it breaks. Dispatch
 * is the program's one sleep: it drains queued events, flushes requests, polls the display socket
 * with the wake-up descriptor, reads, and calls the listeners. Flush, Roundtrip and Dispatch all
 * end in Lost on a failure, and Lost never returns. Name_ is used only for messages.
 */
#include "platform/backends/wayland/WaylandConnection.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Exceptions.h"

namespace {

// An unset or empty WAYLAND_DISPLAY is shown as "wayland-0", the socket libwayland falls back to,
// so the message names the socket that was tried.
std::string WaylandDisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

}  // namespace

TWaylandConnection::TWaylandConnection() : Name_(WaylandDisplayName()) {
  Display_ = wl_display_connect(nullptr);
  if (Display_ == nullptr) throw Exception("cannot open a display: no Wayland compositor at " + Name_);
}

TWaylandConnection::~TWaylandConnection() {
  wl_display_flush(Display_);
  wl_display_disconnect(Display_);
}

void TWaylandConnection::Roundtrip() {
  if (wl_display_roundtrip(Display_) < 0) Lost();
}

void TWaylandConnection::Flush() {
  // A full socket fails with EAGAIN; the loop waits up to a second for room and tries again, and
  // any other error ends the program.
  while (wl_display_flush(Display_) < 0) {
    if (errno != EAGAIN) Lost();
    pollfd fd = {wl_display_get_fd(Display_), POLLOUT, 0};
    poll(&fd, 1, 1000);
  }
}

// The program can do nothing more, and destructors would only talk to a dead connection.
void TWaylandConnection::Lost() {
  // Reads what is still waiting on the socket so that an error the compositor sent just before
  // closing is received before it is reported.
  if (wl_display_get_error(Display_) == 0 && wl_display_prepare_read(Display_) == 0 &&
      wl_display_read_events(Display_) == 0)
    wl_display_dispatch_pending(Display_);
  std::string why;
  const wl_interface* interface = nullptr;
  uint32_t id = 0;
  // Only a protocol error carries an interface and a code; for other losses why stays empty and
  // the line ends after the display name.
  if (wl_display_get_error(Display_) == EPROTO) {
    uint32_t code = wl_display_get_protocol_error(Display_, &interface, &id);
    why = std::string(" (the compositor refused a request: ") + (interface != nullptr ? interface->name : "?") +
          " error " + std::to_string(code) + ")";
  }
  std::fprintf(stderr, "%s: lost the connection to the display %s%s\n", program_invocation_short_name, Name_.c_str(),
               why.c_str());
  std::fflush(stderr);
  _exit(1);
}

bool TWaylandConnection::Dispatch(int TimeoutMs, int WakeFd, bool WakeForDisplay) {
  // prepare_read fails while events are already queued, so those are dispatched first; otherwise
  // their listeners would wait until after the sleep.
  while (wl_display_prepare_read(Display_) != 0)
    if (wl_display_dispatch_pending(Display_) < 0) Lost();
  // Requests the listeners just made reach the compositor before the sleep, so its answers can end
  // it.
  Flush();
  // Without POLLIN the connection still ends the sleep when it breaks (POLLHUP, POLLERR).
  pollfd fds[2] = {{wl_display_get_fd(Display_), short(WakeForDisplay ? POLLIN : 0), 0}, {WakeFd, POLLIN, 0}};
  int ready = poll(fds, 2, TimeoutMs);
  // Reading the 8-byte count clears the wake-up descriptor, so it does not end the next poll at
  // once.
  if (ready > 0 && fds[1].revents != 0) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(WakeFd, &count, sizeof count);
  }
  // When the display was not polled for input, a zero-timeout poll now checks whether it became
  // readable during the sleep.
  if (!WakeForDisplay) {
    fds[0].events = POLLIN;
    ready = poll(fds, 1, 0);
  }
  // After a successful prepare_read every path must either read or cancel, or the read lock stays
  // taken.
  bool readable = ready > 0 && fds[0].revents != 0;
  if (readable) {
    if (wl_display_read_events(Display_) < 0) Lost();
  } else {
    wl_display_cancel_read(Display_);
  }
  // Calls the listeners for everything read, and for nothing when only the wake-up ended the
  // sleep.
  if (wl_display_dispatch_pending(Display_) < 0) Lost();
  return readable;
}
