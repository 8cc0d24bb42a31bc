#include "tools/tolvan-passwd/LineInput.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/system/Crypto.h"
#include "platform/system/WideText.h"

namespace {

// The console's input mode to put back, also when Ctrl+C or a closed window ends the program
// mid-line: the console keeps a mode after the program that set it has gone.
HANDLE ConsoleInput = INVALID_HANDLE_VALUE;
DWORD SavedMode = 0;
volatile LONG EchoOff = 0;

BOOL WINAPI RestoreOnInterrupt(DWORD /*event*/) {
  if (InterlockedExchange(&EchoOff, 0) != 0) SetConsoleMode(ConsoleInput, SavedMode);
  return FALSE;  // and let the default handler end the program
}

class TEchoOff {
 public:
  TEchoOff() {
    ConsoleInput = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(ConsoleInput, &SavedMode)) return;
    SetConsoleCtrlHandler(RestoreOnInterrupt, TRUE);
    EchoOff = SetConsoleMode(ConsoleInput, SavedMode & ~DWORD(ENABLE_ECHO_INPUT)) ? 1 : 0;
  }
  ~TEchoOff() {
    if (InterlockedExchange(&EchoOff, 0) != 0) SetConsoleMode(ConsoleInput, SavedMode);
    SetConsoleCtrlHandler(RestoreOnInterrupt, FALSE);
    // The line break the typist's Enter did not show.
    std::fputs("\n", stderr);
  }
  TEchoOff(const TEchoOff&) = delete;
  TEchoOff& operator=(const TEchoOff&) = delete;
};

// A console gives its characters as UTF-16 through ReadConsoleW (stdio would give them in the
// console's code page); they are turned into the UTF-8 the store hashes.
std::optional<std::string> ReadConsoleLine() {
  std::wstring line;
  line.reserve(1024);
  bool any = false;
  for (;;) {
    wchar_t c = 0;
    DWORD read = 0;
    if (!ReadConsoleW(ConsoleInput, &c, 1, &read, nullptr) || read == 0) break;
    any = true;
    if (c == L'\n') break;
    if (c == L'\r') continue;
    if (line.size() == line.capacity()) {
      std::wstring bigger;
      bigger.reserve(2 * line.capacity());
      bigger = line;
      WipeSecret(line.data(), line.size() * sizeof(wchar_t));
      line.swap(bigger);
    }
    line.push_back(c);
  }
  if (!any) return std::nullopt;
  std::string text = Utf8FromWide(line);
  WipeSecret(line.data(), line.size() * sizeof(wchar_t));
  return text;
}

}  // namespace

bool InputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::optional<std::string> ReadSecretLine(const char* Prompt) {
  // Bytes as they come from a pipe or a file (no text-mode translation) and unbuffered, so no
  // copy of the line stays in stdio's buffer; stdio allows that only before the first read.
  static const bool unbuffered =
      _setmode(_fileno(stdin), _O_BINARY) != -1 && std::setvbuf(stdin, nullptr, _IONBF, 0) == 0;
  (void)unbuffered;
  if (!InputIsTerminal()) return ReadPlainLine();
  std::fputs(Prompt, stderr);
  std::fflush(stderr);
  TEchoOff quiet;
  return ReadConsoleLine();
}
