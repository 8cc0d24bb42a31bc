#include "tools/tolvan-passwd/LineInput.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// The terminal settings to put back, also when a signal ends the program mid-line: a shell
// left without echo is a nasty surprise.
termios SavedTerminal{};
volatile std::sig_atomic_t EchoOff = 0;

void RestoreAndReraise(int Signal) {
  if (EchoOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
  std::signal(Signal, SIG_DFL);
  std::raise(Signal);
}

class TEchoOff {
 public:
  TEchoOff() {
    if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) return;
    termios quiet = SavedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, RestoreAndReraise);
    EchoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~TEchoOff() {
    if (EchoOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
    EchoOff = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
  }
  TEchoOff(const TEchoOff&) = delete;
  TEchoOff& operator=(const TEchoOff&) = delete;
};

}  // namespace

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::optional<std::string> ReadSecretLine(const char* Prompt) {
  // Unbuffered, so no copy of the line stays in stdio's buffer; stdio allows that only
  // before the first read.
  static const bool unbuffered = std::setvbuf(stdin, nullptr, _IONBF, 0) == 0;
  (void)unbuffered;
  if (!InputIsTerminal()) return ReadPlainLine();
  std::fputs(Prompt, stderr);
  std::fflush(stderr);
  TEchoOff quiet;
  return ReadPlainLine();
}
