// tolvan-passwd: sets or checks the screen saver's password without its dialogs, for
// administrators who deploy the saver. It uses the dialogs' own store, so it writes the same
// control.ini in the same profile folder ($TOLVAN_CONFIG_DIR, else
// ${XDG_CONFIG_HOME:-~/.config}/tolvan-saver).

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/PasswordStore.h"
#include "platform/core/ProgramVersion.h"
#include "tools/tolvan-passwd/LineInput.h"

namespace {

constexpr int kExitMatch = 0;
constexpr int kExitNoMatch = 1;
constexpr int kExitError = 2;

constexpr const char* kUsage =
    "Usage: tolvan-passwd --set | --check | --help | --version\n"
    "\n"
    "  --set      read a new password (one line) from standard input and store it hashed;\n"
    "             an empty line removes the password\n"
    "  --check    read one line from standard input; exit 0 when it is the stored password,\n"
    "             1 when it is not\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "On a terminal the password is not echoed. Errors exit with 2.\n";

// Owns a password read from input and wipes it however the command ends.
struct TSecret {
  std::string Text;
  ~TSecret() { WipeText(Text); }
};

bool ReadInto(TSecret& Secret, const char* Prompt) {
  std::optional<std::string> line = ReadSecretLine(Prompt);
  if (!line) return false;
  Secret.Text.swap(*line);
  return true;
}

int SetPassword() {
  TSecret entry;
  if (!ReadInto(entry, "New password: ")) {
    std::fputs("tolvan-passwd: no password on standard input\n", stderr);
    return kExitError;
  }
  if (InputIsTerminal()) {
    TSecret again;
    if (!ReadInto(again, "Retype new password: ") || again.Text != entry.Text) {
      std::fputs("tolvan-passwd: the passwords differ; nothing was changed\n", stderr);
      return kExitError;
    }
  }
  std::string stored = MakeStoredPassword(entry.Text);
  WriteStoredPassword(stored);
  return kExitMatch;
}

int CheckPassword() {
  TSecret entry;
  if (!ReadInto(entry, "Password: ")) {
    std::fputs("tolvan-passwd: no password on standard input\n", stderr);
    return kExitError;
  }
  std::string stored = ReadStoredPassword();
  bool match = PasswordMatches(entry.Text, stored);
  WipeText(stored);
  return match ? kExitMatch : kExitNoMatch;
}

#ifdef TOLVAN_PASSWD_TESTING
// Only the tests' own build of the tool (tolvan-passwd-testing) takes a count from the
// environment, so that the tests that run it, and the saver they start, stay fast. The
// installed tool has no such door: it always stores the full count.
void TakeTestIterations() {
  const char* text = std::getenv("TOLVAN_TEST_PBKDF2_ITERATIONS");
  if (text == nullptr) return;
  uint32_t count = 0;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), count);
  if (error == std::errc() && *end == '\0' && count > 0) SetNewPasswordIterations(count);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "tolvan-passwd")) return 0;
#ifdef TOLVAN_PASSWD_TESTING
  TakeTestIterations();
#endif
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return kExitError;
  }
  try {
    if (std::strcmp(argv[1], "--set") == 0) return SetPassword();
    if (std::strcmp(argv[1], "--check") == 0) return CheckPassword();
    if (std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return kExitMatch;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tolvan-passwd: %s\n", e.what());
    return kExitError;
  }
  std::fprintf(stderr, "tolvan-passwd: unknown option %s\n\n%s", argv[1], kUsage);
  return kExitError;
}
