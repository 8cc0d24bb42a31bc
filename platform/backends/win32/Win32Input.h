#pragma once
// Input: the system's key, character, mouse and system-command messages turned into the
// window layer's events, queued with the keyboard focus and its key gate (InputQueue.h).
// Keys the system still holds for a window that lost the keyboard are taken from the
// thread's queue here.

#include <cstdint>

#include "platform/backends/common/InputQueue.h"

struct HWND__;

class TWin32Input {
 public:
  void Push(const TInputEvent& Event) { Queue_.Push(Event); }
  bool Pop(TInputEvent& Event) { return Queue_.Pop(Event); }
  bool Empty() const { return Queue_.Empty(); }
  TWindowHandle Focus() const { return Queue_.Focus(); }

  // WM_KEYDOWN, WM_KEYUP and their WM_SYS forms for the window Handle.
  void Key(TWindowHandle Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  // WM_CHAR.
  void Char(TWindowHandle Handle, uintptr_t WParam);
  // The mouse messages of the window Handle, whose system window is Hwnd.
  void Mouse(TWindowHandle Handle, HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  // WM_SYSCOMMAND; true when the system must not see the command.
  bool SysCommand(TWindowHandle Handle, uintptr_t WParam);

  // Gives the keyboard to Window (0: to another program); keys of the old window stay away
  // from the new one.
  void MoveFocus(TWindowHandle Window);
  // Keys typed somewhere else in the meantime (a system message box) reach no window.
  void KeysChangedHands();

 private:
  // The key messages the system still holds.
  void DiscardQueuedKeys(TKeyGate& Gate);

  TInputQueue Queue_;
  uint16_t HighSurrogate_ = 0;  // the first half of a character typed as two WM_CHARs
};
