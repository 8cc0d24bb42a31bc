#include "platform/backends/sdl/DisplayLoss.h"

#ifdef TOLVAN_SDL_HAS_XLIB

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {

void WriteAll(const char* text, size_t left) {
  while (left > 0) {
    ssize_t done = write(STDERR_FILENO, text, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    left -= size_t(done);
  }
}

// Appends text to the buffer as far as it holds; no allocation.
void Append(char* buffer, size_t size, size_t& used, const char* text) {
  while (*text != '\0' && used + 1 < size) buffer[used++] = *text++;
}

std::atomic_flag Ending = ATOMIC_FLAG_INIT;

[[noreturn]] int OnConnectionLost(Display* display) {
  // Every connection of the program (the window's, the watchers' on their threads) meets the
  // loss at about the same moment: the first to get here says so and ends the process; the
  // others wait for that end, so the line is written once and whole.
  if (Ending.test_and_set()) {
    for (;;) pause();
  }
  // Only what is safe here: no allocation, no stdio buffers shared with the interrupted code.
  char line[512];
  size_t used = 0;
  Append(line, sizeof line, used, program_invocation_short_name);
  Append(line, sizeof line, used, ": lost the connection to the display");
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  if (name != nullptr && *name != '\0') {
    Append(line, sizeof line, used, " ");
    Append(line, sizeof line, used, name);
  }
  line[used++] = '\n';
  WriteAll(line, used);
  _exit(1);
}

}  // namespace

void InstallDisplayLossExit() { XSetIOErrorHandler(OnConnectionLost); }

#else

void InstallDisplayLossExit() {}

#endif
