#pragma once
// SIGTERM and SIGINT as a request to end the program, the way an idle daemon or a terminal
// asks: the signal handler only writes a byte to a pipe; a watcher thread reads it and calls
// the callback, which can then wake the user-interface thread's event wait safely (a signal
// handler may not touch the event queue's locks). A second signal of either kind ends the
// program at once with the default action, should the first one go unanswered.

#include <functional>
#include <thread>

class TQuitSignals {
 public:
  // Installs the handlers; onSignal runs on the watcher thread, once per signal. Only one
  // instance may exist at a time.
  explicit TQuitSignals(std::function<void()> onSignal);
  // Puts the previous handlers back and stops the watcher.
  ~TQuitSignals();
  TQuitSignals(const TQuitSignals&) = delete;
  TQuitSignals& operator=(const TQuitSignals&) = delete;

 private:
  void Watch();

  std::function<void()> OnSignal_;
  int Pipe_[2] = {-1, -1};
  std::thread Watcher_;
};
