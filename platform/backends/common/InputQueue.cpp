/*
 * Queues translated input. Whenever the keyboard focus changes hands, it drops every queued key
 * and character event and hands the held keys to the gate as stale.
 */
#include "platform/backends/common/InputQueue.h"

bool TInputQueue::Pop(TInputEvent& Event) {
  if (Events_.empty()) return false;
  Event = Events_.front();
  Events_.pop_front();
  return true;
}

void TInputQueue::MoveFocus(TWindowHandle Window, const std::function<void(TKeyGate&)>& DiscardNative) {
  // Giving the focus to the window that already has it leaves the queued keys alone.
  if (Window == Focus_) return;
  Focus_ = Window;
  KeysChangedHands(DiscardNative);
}

void TInputQueue::KeysChangedHands(const std::function<void(TKeyGate&)>& DiscardNative) {
  std::erase_if(Events_, [](const TInputEvent& e) {
    return e.Kind == TInputKind::KeyDown || e.Kind == TInputKind::KeyUp || e.Kind == TInputKind::Char;
  });
  if (DiscardNative) DiscardNative(Gate_);
  Gate_.FocusMoved();
}
