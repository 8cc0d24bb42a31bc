#pragma once
// Keeps a key that was pressed for one window away from the window that takes the keyboard
// while that key is still on its way. The typical case: a key ends the full-screen saver and
// its handler opens the password prompt; the key's character, its auto-repeats and its
// release are already queued, or still held down, and must not type into the prompt.
//
// The gate knows nothing of the event source. The backend reports every key event it pumps
// and asks whether to deliver it; when the program moves the keyboard focus, the backend
// calls FocusMoved and discards the key events it still has queued through Discard.

#include <cstdint>
#include <set>

class TKeyGate {
 public:
  enum class TKind { Down, Up, Text };

  // True when the event goes to the program; false drops it.
  bool Admit(TKind kind, int32_t scancode);
  // A queued event that is dropped unseen: the keys it presses belong to the old window too.
  void Discard(TKind kind, int32_t scancode);
  // The focus went to another window: keys held now stay with the window they were pressed
  // for, up to and including their release.
  void FocusMoved();

  bool IsStale(int32_t scancode) const { return Stale_.count(scancode) != 0; }

 private:
  std::set<int32_t> Held_;   // pressed for the focused window
  std::set<int32_t> Stale_;  // pressed for a window that has lost the focus since
  // Text follows the key that typed it; when that key is dropped, so is its text.
  bool DropText_ = false;
};
