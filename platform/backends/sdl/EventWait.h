#pragma once
// The program's sleep between wake-ups on X11: one poll on the X connection SDL reads and on
// a wake-up descriptor that other threads (the signal watcher, the X watchers) write to.
// SDL's own wait reads the connection before it sleeps, and SDL's poll reads it on every look
// at the queue, nearly always to find nothing; through this the connection is read only when
// the poll says it has something, or Xlib already holds events read along with a reply.

struct SDL_Window;

class TEventWait {
 public:
  TEventWait();
  ~TEventWait();
  TEventWait(const TEventWait&) = delete;
  TEventWait& operator=(const TEventWait&) = delete;

  // From now on waits on the X connection of this window's display. Does nothing on other
  // video drivers or in a build without Xlib: Attached stays false and SDL's wait is used.
  void Attach(SDL_Window* Window);
  bool Attached() const { return Display_ != nullptr; }

  // From any thread: ends the current or the next Wait.
  void Wake();
  // Events read from the connection and held by Xlib, which a poll would not see. Makes no
  // system call.
  bool EventsQueued() const;
  // Sleeps until the connection is readable, Wake is called or TimeoutMs pass (0: only
  // looks). True when the connection has something to read. Requests must have been
  // flushed: what stays in Xlib's buffer waits as long as the program sleeps.
  bool Wait(int TimeoutMs);

 private:
  void* Display_ = nullptr;  // Xlib's Display, SDL's own connection
  int WakeFd_ = -1;
};
