#pragma once
// Input: SDL's key, text, mouse and close events translated into the program's and queued,
// with the window that has the keyboard and the gate that keeps keys pumped for one window
// from reaching another (TInputQueue).

#include <cstdint>

#include "platform/backends/common/InputQueue.h"
#include "platform/backends/sdl/SdlWindows.h"
#include "platform/ui/Backend.h"

union SDL_Event;

class TSdlInput {
 public:
  explicit TSdlInput(const TSdlWindows& Windows) : Windows_(Windows) {}
  TSdlInput(const TSdlInput&) = delete;
  TSdlInput& operator=(const TSdlInput&) = delete;

  // Queues what Event means to the program when it is input (a key, text, the mouse, a
  // window's close box, SDL's quit); false, with nothing queued, for any other event.
  bool Translate(const SDL_Event& Event);

  void Push(const TInputEvent& Event) { Queue_.Push(Event); }
  bool Pop(TInputEvent& Event) { return Queue_.Pop(Event); }

  // The window that has the keyboard as far as the program is concerned.
  TWindowHandle Focus() const { return Queue_.Focus(); }
  // Key events that were pumped, or are still held, while another window had the keyboard
  // belong to that window: the new one never sees them (see TKeyGate).
  void MoveFocus(TWindowHandle Window);

 private:
  void TranslateKey(const SDL_Event& Event);
  void TranslateText(const SDL_Event& Event);
  void TranslateMouse(const SDL_Event& Event);
  void DiscardQueuedKeys(TKeyGate& Gate);
  TShiftState ShiftState() const;

  const TSdlWindows& Windows_;
  TInputQueue Queue_;
  uint32_t ButtonsDown_ = 0;  // ssLeft | ssRight | ssMiddle
};
