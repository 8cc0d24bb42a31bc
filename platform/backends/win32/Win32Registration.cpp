// Apart from the backend, so that a program that makes the backend itself (a test) needs no
// backend registry.
#include "platform/backends/win32/Win32Backend.h"

void RegisterWin32Backend() {
  RegisterBackend("win32", [] { return std::make_unique<TWin32Backend>(); });
}
