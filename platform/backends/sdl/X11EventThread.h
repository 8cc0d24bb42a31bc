#pragma once
// A private X connection read by a thread of its own until stopped, for what SDL does not
// report: a host window's end, the monitors' changes. The thread sleeps in one poll on the
// connection and a stop pipe; it wakes only when the server has sent something.

#include <functional>
#include <thread>

class TX11EventThread {
 public:
  // Handles one event (an XEvent*) on the thread; false ends the reading for good.
  using TEventHandler = std::function<bool(void* Event)>;
  // Runs on the thread after the events that arrived together have been handled.
  using TDrainedHandler = std::function<void()>;

  // Takes the connection (an Xlib Display*, its events already selected) and starts reading
  // it. Raises Exception, closing the connection, when the thread cannot be set up.
  TX11EventThread(void* Display, TEventHandler OnEvent, TDrainedHandler OnDrained = nullptr);
  // Stops the thread and closes the connection.
  ~TX11EventThread();
  TX11EventThread(const TX11EventThread&) = delete;
  TX11EventThread& operator=(const TX11EventThread&) = delete;

 private:
  void Read();

  void* Display_;
  TEventHandler OnEvent_;
  TDrainedHandler OnDrained_;
  int StopPipe_[2] = {-1, -1};
  std::thread Thread_;
};
