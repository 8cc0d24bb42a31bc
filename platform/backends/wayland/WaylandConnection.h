#pragma once
// The connection to the compositor: reading and sending, and the end of the program when the
// compositor goes away. Like the loss of the X server, a lost connection ends the program at
// once with exit code 1 and one line on stderr; a compositor that refused a request says why
// first, and that reason is shown, since it is a fault of this program.

#include <string>

struct wl_display;

class TWaylandConnection {
 public:
  // Connects to the compositor WAYLAND_DISPLAY names; raises Exception when there is none.
  TWaylandConnection();
  ~TWaylandConnection();
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;

  wl_display* Display() const { return Display_; }
  const std::string& Name() const { return Name_; }

  void Roundtrip();
  // Sends what is queued, waiting while the socket is full.
  void Flush();
  // Reads what the compositor sent and calls its listeners, sleeping up to TimeoutMs for it
  // (0: only looks); readable data on WakeFd ends the sleep too and is consumed. With
  // WakeForDisplay false only WakeFd (or the connection's end) ends the sleep, and what the
  // compositor sent meanwhile is read after it. True when something was read.
  bool Dispatch(int TimeoutMs, int WakeFd, bool WakeForDisplay = true);
  [[noreturn]] void Lost();

 private:
  wl_display* Display_ = nullptr;
  std::string Name_;
};
