/*
 * Tracks the keys held for the focused window and the keys made stale by a focus change. A stale
 * key's press, repeats, text and release are refused until its release clears it.
 */
#include "platform/backends/common/KeyGate.h"

bool TKeyGate::Admit(TKind kind, int32_t scancode) {
  switch (kind) {
    case TKind::Down:
      // Each press decides for the text that follows it, so the auto-repeat of a stale key loses
      // its text too.
      DropText_ = IsStale(scancode);
      if (DropText_) return false;
      Held_.insert(scancode);
      return true;
    case TKind::Up:
      DropText_ = false;
      Held_.erase(scancode);
      // Erasing a stale key on its release lets the next press of that key through.
      return Stale_.erase(scancode) == 0;
    case TKind::Text:
      return !DropText_;
  }
  return true;
}

void TKeyGate::Discard(TKind kind, int32_t scancode) {
  switch (kind) {
    case TKind::Down:
      Held_.erase(scancode);
      Stale_.insert(scancode);
      DropText_ = true;
      break;
    case TKind::Up:
      Held_.erase(scancode);
      Stale_.erase(scancode);
      DropText_ = false;
      break;
    case TKind::Text:
      break;
  }
}

void TKeyGate::FocusMoved() {
  // An input method may send the text of a held key after the focus moved.
  if (!Held_.empty()) DropText_ = true;
  Stale_.insert(Held_.begin(), Held_.end());
  Held_.clear();
}
