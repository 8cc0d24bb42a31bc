/*
 * Translates SDL's events into the program's input events and queues them in Queue_. Key and text
 * events first pass the queue's gate, then go to the event's own window, or to the focus when SDL
 * names none of ours. ButtonsDown_ tracks the mouse buttons held, so every shift state includes
 * them. MoveFocus drains the key events SDL still holds into the gate.
 */
#include "platform/backends/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/backends/sdl/SdlKeyMap.h"
#include "platform/ui/Utf8.h"

namespace {

// Left and right keys share one flag each; the GUI and lock keys are not reported.
TShiftState KeyModifiers(uint16_t mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

// False for any button but left, right and middle, leaving button and flag unset, so the caller
// drops the event.
bool ButtonOf(uint8_t sdlButton, TMouseButton& button, uint32_t& flag) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = mbLeft; flag = ssLeft; return true;
    case SDL_BUTTON_RIGHT: button = mbRight; flag = ssRight; return true;
    case SDL_BUTTON_MIDDLE: button = mbMiddle; flag = ssMiddle; return true;
    default: return false;
  }
}

}  // namespace

void TSdlInput::MoveFocus(TWindowHandle Window) {
  Queue_.MoveFocus(Window, [this](TKeyGate& gate) { DiscardQueuedKeys(gate); });
}

// The key events SDL still holds.
void TSdlInput::DiscardQueuedKeys(TKeyGate& Gate) {
  // Moves what the system has delivered into SDL's queue first, so no key from before the focus
  // moved arrives later.
  SDL_PumpEvents();
  SDL_Event events[64];
  int count = 0;
  // Removes every event from key down to text input, 64 at a time until none are left; only key
  // downs and ups reach the gate, and the rest of that range is simply dropped.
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

TShiftState TSdlInput::ShiftState() const {
  // The keyboard's modifiers as SDL knows them now, not as an event recorded them.
  return TShiftState(KeyModifiers(uint16_t(SDL_GetModState())) | ButtonsDown_);
}

bool TSdlInput::Translate(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_QUIT: {
      TInputEvent out;
      out.Kind = TInputKind::Quit;
      Push(out);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(Event);
      return true;
    case SDL_TEXTINPUT:
      TranslateText(Event);
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateMouse(Event);
      return true;
    case SDL_WINDOWEVENT:
      if (Event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
      if (TWindowHandle window = Windows_.HandleOf(Event.window.windowID)) {
        TInputEvent out;
        out.Kind = TInputKind::Close;
        out.Window = window;
        Push(out);
      }
      return true;
    default:
      return false;
  }
}

void TSdlInput::TranslateKey(const SDL_Event& Event) {
  bool down = Event.type == SDL_KEYDOWN;
  int32_t scancode = Event.key.keysym.scancode;
  // A key the gate refuses is dropped.
  if (!Queue_.Admit(down ? TKeyGate::TKind::Down : TKeyGate::TKind::Up, scancode)) return;
  TInputEvent out;
  out.Kind = down ? TInputKind::KeyDown : TInputKind::KeyUp;
  out.Window = Windows_.HandleOf(Event.key.windowID);
  // SDL's window id may name none of ours; the key then goes to the focus, and with no focus
  // either it is dropped.
  if (out.Window == 0) out.Window = Focus();
  out.Key = VirtualKeyOf(Event.key.keysym.sym, scancode);
  out.Shift = TShiftState(KeyModifiers(Event.key.keysym.mod) | ButtonsDown_);
  if (out.Window != 0) Push(out);
}

void TSdlInput::TranslateText(const SDL_Event& Event) {
  if (!Queue_.Admit(TKeyGate::TKind::Text, 0)) return;
  TInputEvent out;
  out.Kind = TInputKind::Char;
  out.Window = Windows_.HandleOf(Event.text.windowID);
  if (out.Window == 0) out.Window = Focus();
  if (out.Window == 0) return;
  // One Char event per code point: text of two characters pushes two events for the same window.
  for (char32_t code : DecodeUtf8(Event.text.text)) {
    out.Char = uint32_t(code);
    Push(out);
  }
}

void TSdlInput::TranslateMouse(const SDL_Event& Event) {
  TInputEvent out;
  if (Event.type == SDL_MOUSEMOTION) {
    out.Kind = TInputKind::MouseMove;
    out.Window = Windows_.HandleOf(Event.motion.windowID);
    out.X = Event.motion.x;
    out.Y = Event.motion.y;
    out.Shift = ShiftState();
  } else {
    uint32_t flag = 0;
    if (!ButtonOf(Event.button.button, out.Button, flag)) return;
    bool down = Event.type == SDL_MOUSEBUTTONDOWN;
    // Updated before the shift state is read, so a press carries its own button and a release does
    // not.
    ButtonsDown_ = down ? (ButtonsDown_ | flag) : (ButtonsDown_ & ~flag);
    out.Kind = down ? TInputKind::MouseDown : TInputKind::MouseUp;
    out.Window = Windows_.HandleOf(Event.button.windowID);
    out.X = Event.button.x;
    out.Y = Event.button.y;
    out.Shift = ShiftState();
    // Only a second click counts: a third arrives with clicks 3 and gets no ssDouble.
    if (down && Event.button.clicks == 2) out.Shift |= ssDouble;
  }
  if (out.Window != 0) Push(out);
}
