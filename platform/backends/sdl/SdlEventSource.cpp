#include "platform/backends/sdl/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/ui/Backend.h"

namespace {

// The longest single wait; a longer one is made of several, which changes nothing.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;

// SDL's pump does more than read the connection: while the screen saver is off it tells the
// X server every 30 seconds that the user is there. A quiet program pumps at least this often.
constexpr int64_t kLongestQuietMs = 10 * 1000;

}  // namespace

int64_t TSdlEventSource::Now() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

bool TSdlEventSource::Next(SDL_Event& Event, int64_t Deadline) {
  return Wait_.Attached() ? NextX11(Event, Deadline) : NextSdl(Event, Deadline);
}

// SDL reads the X connection in its pump, and the pump runs in every SDL_PollEvent and
// before every SDL wait. Here it runs only when the connection has something (or Xlib holds
// events already), and the program sleeps in one poll until then.
bool TSdlEventSource::NextX11(SDL_Event& Event, int64_t Deadline) {
  for (;;) {
    if (SDL_PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    if (Wait_.EventsQueued() || Now() - LastPump_ >= kLongestQuietMs) {
      Pump();
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) continue;
    }
    int64_t left = Deadline == kNoDeadline ? kLongestQuietMs : Deadline - Now();
    // A look at the connection in this very millisecond found nothing; a batch of messages
    // asks several times, and a poll each time would find nothing new.
    if (left <= 0 && Now() == LastLook_) return false;
    bool readable = Wait_.Wait(int(std::clamp<int64_t>(left, 0, kLongestQuietMs)));
    LastLook_ = Now();
    if (readable) {
      Pump();
      continue;
    }
    if (Deadline != kNoDeadline && LastLook_ >= Deadline) return false;
  }
}

void TSdlEventSource::Pump() {
  SDL_PumpEvents();
  LastPump_ = Now();
}

bool TSdlEventSource::NextSdl(SDL_Event& Event, int64_t Deadline) {
  for (;;) {
    int64_t left = Deadline == kNoDeadline ? kLongestWaitMs : Deadline - Now();
    int got = left <= 0 ? SDL_PollEvent(&Event) : SDL_WaitEventTimeout(&Event, int(std::min(left, kLongestWaitMs)));
    if (got != 0) return true;
    if (left <= 0) return false;
  }
}
