#pragma once
// The input a backend has translated and not yet handed out, with the window that has the
// keyboard and the gate that keeps a key pressed for one window away from the next
// (KeyGate.h). Every backend queues its events here, so that moving the focus drops the same
// events everywhere: the key that ends the saver must not type into the prompt it opens.

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/backends/common/KeyGate.h"
#include "platform/ui/Backend.h"

class TInputQueue {
 public:
  void Push(const TInputEvent& Event) { Events_.push_back(Event); }
  // The oldest event; false when there is none.
  bool Pop(TInputEvent& Event);
  bool Empty() const { return Events_.empty(); }

  // Whether a key event pumped from the system goes to the program (TKeyGate::Admit).
  bool Admit(TKeyGate::TKind Kind, int32_t Scancode) { return Gate_.Admit(Kind, Scancode); }

  // The window that has the keyboard as far as the program is concerned; 0 for none.
  TWindowHandle Focus() const { return Focus_; }
  // Gives the keyboard to Window. When that changes who has it, the keys change hands: see
  // KeysChangedHands. DiscardNative drops the key events the system still holds for the
  // program, telling the gate of each (TKeyGate::Discard).
  void MoveFocus(TWindowHandle Window, const std::function<void(TKeyGate&)>& DiscardNative = {});
  // Key events queued, or keys held, for the window that had the keyboard stay with it: the
  // queued ones go, and the held ones are dropped up to and including their release.
  void KeysChangedHands(const std::function<void(TKeyGate&)>& DiscardNative = {});

 private:
  std::deque<TInputEvent> Events_;
  TWindowHandle Focus_ = 0;
  TKeyGate Gate_;
};
