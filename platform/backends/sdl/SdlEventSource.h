#pragma once
// Where the backend's SDL events come from, and the clock its sleeps are timed by. On X11 the
// program sleeps in one poll on SDL's connection (TEventWait) and SDL's pump, which reads
// the connection, runs only when that has something; elsewhere, before there is a window
// and on other video drivers, SDL's own wait is used.

#include <cstdint>

#include "platform/backends/sdl/EventWait.h"

struct SDL_Window;
union SDL_Event;

class TSdlEventSource {
 public:
  // Milliseconds on the raw monotonic clock, as SDL's ticks are: a sleep of 45 ms by one
  // clock could end at 44.99 ms by the other, and the program woke again 1 ms later for the
  // tick it had slept for.
  static int64_t Now();

  // The X connection of this window's display is waited on from now on (the first window's).
  void Attach(SDL_Window* Window) {
    if (!Wait_.Attached()) Wait_.Attach(Window);
  }
  // From any thread: ends the current or the next wait.
  void Wake() { Wait_.Wake(); }

  // The next SDL event; false once Now() has reached Deadline without one (kNoDeadline:
  // however long it takes). A deadline already past only looks.
  bool Next(SDL_Event& Event, int64_t Deadline);

 private:
  bool NextX11(SDL_Event& Event, int64_t Deadline);
  bool NextSdl(SDL_Event& Event, int64_t Deadline);
  void Pump();

  TEventWait Wait_;
  int64_t LastPump_ = 0;
  int64_t LastLook_ = -1;  // when the connection was last polled
};
