#include "platform/backends/sdl/DisplayLoss.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>

namespace {

void WriteAll(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t done = write(STDERR_FILENO, text, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    left -= size_t(done);
  }
}

[[noreturn]] int OnConnectionLost(Display* display) {
  // Only what is safe here: no allocation, no stdio buffers shared with the interrupted code.
  WriteAll(program_invocation_short_name);
  WriteAll(": lost the connection to the display");
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  if (name != nullptr && *name != '\0') {
    WriteAll(" ");
    WriteAll(name);
  }
  WriteAll("\n");
  _exit(1);
}

}  // namespace

void InstallDisplayLossExit() { XSetIOErrorHandler(OnConnectionLost); }

#else

void InstallDisplayLossExit() {}

#endif
