#pragma once
// Tells when the X server's monitors change (one added, removed, moved, or the screen
// resized). SDL says nothing of it on X11, so RandR's notifications are read here, over a
// connection of its own read by a thread of its own.

#include <functional>
#include <memory>

class TX11EventThread;

class TMonitorWatch {
 public:
  // OnChange runs on the watching thread. Watches nothing (no error) when the display has
  // no RandR or the program is built without Xlib.
  explicit TMonitorWatch(std::function<void()> OnChange);
  ~TMonitorWatch();
  TMonitorWatch(const TMonitorWatch&) = delete;
  TMonitorWatch& operator=(const TMonitorWatch&) = delete;

 private:
  bool Handle(void* Event);
  void Drained();

  int EventBase_ = 0;
  bool Changed_ = false;  // on the watcher's thread only
  std::function<void()> OnChange_;
  std::unique_ptr<TX11EventThread> Watcher_;
};
