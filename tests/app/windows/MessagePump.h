#pragma once
// Serves this thread's windows for up to Ms milliseconds or until done() says so. A test that
// hosts the saver's window or owns its dialogs must keep answering while they start, draw and
// wait for their owner.

#include <windows.h>

#include <algorithm>

template <typename Done>
bool PumpMessages(DWORD Ms, Done done) {
  ULONGLONG end = GetTickCount64() + Ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<ULONGLONG>(end - now, 100)), QS_ALLINPUT);
  }
}
