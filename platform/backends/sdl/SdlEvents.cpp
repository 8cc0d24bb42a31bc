// Input: SDL's events translated into the program's, the keyboard's focus and the gate that
// keeps keys pumped for one window from reaching another.
#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlKeyMap.h"
#include "platform/ui/Utf8.h"

namespace {

// The longest single wait; a longer one is made of several, which changes nothing.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;

// SDL's pump does more than read the connection: while the screen saver is off it tells the
// X server every 30 seconds that the user is there. A quiet program pumps at least this often.
constexpr int64_t kLongestQuietMs = 10 * 1000;

TShiftState KeyModifiers(uint16_t mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

bool ButtonOf(uint8_t sdlButton, TMouseButton& button, uint32_t& flag) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = mbLeft; flag = ssLeft; return true;
    case SDL_BUTTON_RIGHT: button = mbRight; flag = ssRight; return true;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; flag = ssMiddle; return true;
    default: return false;
  }
}

}  // namespace

// Key events that were pumped, or are still held, while another window had the keyboard
// belong to that window: the new one never sees them (see TKeyGate).
void TSdlBackend::MoveFocus(TWindowHandle Window) {
  Input_.MoveFocus(Window, [this](TKeyGate& gate) { DiscardQueuedKeys(gate); });
}

// The key events SDL still holds.
void TSdlBackend::DiscardQueuedKeys(TKeyGate& Gate) {
  SDL_PumpEvents();
  SDL_Event events[64];
  int count = 0;
  while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT)) > 0) {
    for (int i = 0; i < count; ++i) {
      const SDL_Event& e = events[i];
      if (e.type == SDL_KEYDOWN)
        Gate.Discard(TKeyGate::TKind::Down, e.key.keysym.scancode);
      else if (e.type == SDL_KEYUP)
        Gate.Discard(TKeyGate::TKind::Up, e.key.keysym.scancode);
    }
  }
}

// The clock poll times its sleeps by. SDL's ticks run on the raw monotonic clock, which the
// system's rate correction leaves alone: a sleep of 45 ms by one clock could end at 44.99 ms
// by the other, and the program woke again 1 ms later for the tick it had slept for.
int64_t TSdlBackend::Now() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}


// The program draws only after a return from here, so the puts of the last present are
// fenced on the way out: an event handed out may be drawn in its handler, and a wait that ran
// to its deadline is followed by the timers' ticks. That costs nothing in the usual course,
// where the completion came in while the program slept. A mere look (a deadline already
// past) that finds nothing leaves the puts alone, though: the window layer looks for input
// right after each present, and waiting there would be a round trip per frame again.
// What it draws after such a look (a paint, a tick that has come due meanwhile) it announces
// with PrepareToDraw, which waits if it must. The window layer presents once per wake-up,
// after all that is ready has been served.
bool TSdlBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  const bool look = Deadline <= Now();
  const bool got = Wait_.Attached() ? WaitX11Event(Event, Deadline) : WaitSdlEvent(Event, Deadline);
  FencePresents(got || !look);
  return got;
}

// SDL reads the X connection in its pump, and the pump runs in every SDL_PollEvent and
// before every SDL wait. Here it runs only when the connection has something (or Xlib holds
// events already), and the program sleeps in one poll until then.
bool TSdlBackend::WaitX11Event(TInputEvent& Event, int64_t Deadline) {
  for (;;) {
    if (Input_.Pop(Event)) return true;
    SDL_Event sdlEvent;
    if (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      Translate(sdlEvent);
      continue;
    }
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

void TSdlBackend::Pump() {
  SDL_PumpEvents();
  LastPump_ = Now();
}

// Without the X connection at hand (no window yet, or another video driver).
bool TSdlBackend::WaitSdlEvent(TInputEvent& Event, int64_t Deadline) {
  for (;;) {
    if (Input_.Pop(Event)) return true;
    int64_t left = Deadline == kNoDeadline ? kLongestWaitMs : Deadline - Now();
    SDL_Event sdlEvent;
    int got = left <= 0 ? SDL_PollEvent(&sdlEvent)
                        : SDL_WaitEventTimeout(&sdlEvent, int(std::min(left, kLongestWaitMs)));
    if (got != 0) {
      Translate(sdlEvent);
    } else if (left <= 0) {
      return false;
    }
  }
}

TShiftState TSdlBackend::ShiftState() const {
  return TShiftState(KeyModifiers(uint16_t(SDL_GetModState())) | ButtonsDown_);
}

void TSdlBackend::Translate(const SDL_Event& Event) {
  TInputEvent out;
  switch (Event.type) {
    case SDL_QUIT:
      out.Kind = TInputKind::Quit;
      Push(out);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = Event.type == SDL_KEYDOWN;
      int32_t scancode = Event.key.keysym.scancode;
      if (!Input_.Admit(down ? TKeyGate::TKind::Down : TKeyGate::TKind::Up, scancode)) return;
      out.Kind = down ? TInputKind::KeyDown : TInputKind::KeyUp;
      out.Window = HandleOf(Event.key.windowID);
      if (out.Window == 0) out.Window = Input_.Focus();
      out.Key = VirtualKeyOf(Event.key.keysym.sym, scancode);
      out.Shift = TShiftState(KeyModifiers(Event.key.keysym.mod) | ButtonsDown_);
      if (out.Window != 0) Push(out);
      return;
    }
    case SDL_TEXTINPUT: {
      if (!Input_.Admit(TKeyGate::TKind::Text, 0)) return;
      out.Kind = TInputKind::Char;
      out.Window = HandleOf(Event.text.windowID);
      if (out.Window == 0) out.Window = Input_.Focus();
      if (out.Window == 0) return;
      for (char32_t code : DecodeUtf8(Event.text.text)) {
        out.Char = uint32_t(code);
        Push(out);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      out.Kind = TInputKind::MouseMove;
      out.Window = HandleOf(Event.motion.windowID);
      out.X = Event.motion.x;
      out.Y = Event.motion.y;
      out.Shift = ShiftState();
      if (out.Window != 0) Push(out);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint32_t flag = 0;
      if (!ButtonOf(Event.button.button, out.Button, flag)) return;
      bool down = Event.type == SDL_MOUSEBUTTONDOWN;
      ButtonsDown_ = down ? (ButtonsDown_ | flag) : (ButtonsDown_ & ~flag);
      out.Kind = down ? TInputKind::MouseDown : TInputKind::MouseUp;
      out.Window = HandleOf(Event.button.windowID);
      out.X = Event.button.x;
      out.Y = Event.button.y;
      out.Shift = ShiftState();
      if (down && Event.button.clicks == 2) out.Shift |= ssDouble;
      if (out.Window != 0) Push(out);
      return;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(Event);
      return;
    default:
      // The host window gone: the daemon or the preview's owner is done with the program.
      // A monitor came, went or moved. A host window's size is its own business.
      if (MonitorEventType_ != 0 && Event.type == MonitorEventType_) {
        if (ReadMonitors() && Host_ == nullptr) {
          out.Kind = TInputKind::DisplayChange;
          Push(out);
        }
        return;
      }
      if (Event.type == QuitEventType_ || Event.type == HostEventType_) {
        out.Kind = TInputKind::Quit;
        Push(out);
      }
      return;
  }
}

void TSdlBackend::TranslateWindowEvent(const SDL_Event& Event) {
  TWindowHandle handle = HandleOf(Event.window.windowID);
  TWindow* window = Find(handle);
  if (window == nullptr) return;
  TInputEvent out;
  out.Window = handle;
  switch (Event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out.Kind = TInputKind::Close;
      Push(out);
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Lend(handle, *window);
      if (window->Hosted) {
        out.Kind = TInputKind::DisplayChange;
        out.Window = 0;
        Push(out);
      }
      return;
    case SDL_WINDOWEVENT_EXPOSED:
      // The kept surface answers when it is current; otherwise the window layer repaints.
      if (window->Attached == nullptr) {
        out.Kind = TInputKind::Expose;
        Push(out);
      } else if (!Lend(handle, *window)) {
        Presenter_.Restore(*window);
      }
      return;
    default:
      return;
  }
}
