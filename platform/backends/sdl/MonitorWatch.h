#pragma once
// Tells when the X server's monitors change (one added, removed, moved, or the screen
// resized). SDL says nothing of it on X11, so RandR's notifications are read here, over a
// connection of its own on a thread of its own.

#include <functional>
#include <thread>

class TMonitorWatch {
 public:
  // OnChange runs on the watching thread. Watches nothing (no error) when the display has
  // no RandR or the program is built without Xlib.
  explicit TMonitorWatch(std::function<void()> OnChange);
  ~TMonitorWatch();
  TMonitorWatch(const TMonitorWatch&) = delete;
  TMonitorWatch& operator=(const TMonitorWatch&) = delete;

 private:
  void Watch();

  void* Display_ = nullptr;  // Xlib's Display, kept out of this header
  int EventBase_ = 0;
  std::function<void()> OnChange_;
  int StopPipe_[2] = {-1, -1};
  std::thread Watcher_;
};
