#pragma once
// What the password tests share: a private profile folder, control.ini and registry.reg
// contents, a fast iteration count for new values, and python3 as an independent PBKDF2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/PasswordStore.h"
#include "tests/platform/system/SettingsTestSupport.h"

// New values in tests get few rounds; the count is part of each value, so nothing else
// changes.
inline constexpr uint32_t kTestIterations = 1000;

class PasswordTest : public SettingsTest {
 protected:
  PasswordTest() {
    MakeProfile();
    SetNewPasswordIterations(kTestIterations);
  }
  ~PasswordTest() override { SetNewPasswordIterations(0); }

  void WriteControlIni(const std::string& text) { WriteWholeFile(InProfile("control.ini"), text); }
  void StorePwd(const std::string& value) { WriteControlIni("[ScreenSaver.Tolvan]\nPWD=" + value + "\n"); }
  std::string ControlIni() const { return ReadWholeFile(InProfile("control.ini")); }
  void WriteRegistry(const std::string& desktopValues) {
    WriteWholeFile(InProfile("registry.reg"),
                   "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n" + desktopValues);
  }
};

inline bool HavePython() { return std::system("python3 -c 'import hashlib' >/dev/null 2>&1") == 0; }

// Runs a shell command and returns its exit status (-1 when it did not exit normally).
inline int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The command's standard output, without the final line break.
inline std::string ShellOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// Single-quoted for the shell.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// One line per pair: "True" when python's hashlib derives the stored key from the
// password's UTF-8 bytes. Python starts slowly on a busy machine, so one run checks all.
inline std::string PythonVerifies(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string arguments;
  for (const auto& [password, stored] : pairs)
    arguments += " " + ShellQuoted(password) + " " + ShellQuoted(stored);
  return ShellOutput(
      "python3 -c 'import hashlib,sys\n"
      "for password, stored in zip(sys.argv[1::2], sys.argv[2::2]):\n"
      "  word, n, salt, key = (stored.split(\"$\") + [\"\"] * 4)[:4]\n"
      "  print(word == \"PBKDF2-SHA256\" and hashlib.pbkdf2_hmac(\"sha256\", password.encode(), "
      "bytes.fromhex(salt), int(n)).hex() == key)'" +
      arguments);
}
inline std::string PythonVerifies(const std::string& password, const std::string& stored) {
  return PythonVerifies({{password, stored}});
}

// Stored values made by python's hashlib, each with its own salt, one per password.
inline std::vector<std::string> PythonStoredValues(const std::vector<std::string>& passwords,
                                                   int iterations) {
  std::string arguments;
  for (const std::string& password : passwords) arguments += " " + ShellQuoted(password);
  std::string output = ShellOutput(
      "python3 -c 'import hashlib,os,sys\n"
      "n = int(sys.argv[1])\n"
      "for password in sys.argv[2:]:\n"
      "  salt = os.urandom(16)\n"
      "  key = hashlib.pbkdf2_hmac(\"sha256\", password.encode(), salt, n)\n"
      "  print(\"PBKDF2-SHA256$%d$%s$%s\" % (n, salt.hex(), key.hex()))' " +
      std::to_string(iterations) + arguments);
  std::vector<std::string> values;
  for (size_t start = 0, end; start < output.size(); start = end + 1) {
    end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    values.push_back(output.substr(start, end - start));
  }
  return values;
}
