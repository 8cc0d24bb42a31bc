#pragma once
// Programs run through the POSIX shell, as an administrator runs them.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

// Runs a shell command and returns its exit status (-1 when it did not exit normally).
inline int RunShell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single-quoted for the shell.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
