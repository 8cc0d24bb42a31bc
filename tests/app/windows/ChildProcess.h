#pragma once
// Starting another program from the end-to-end tests. Windows code: include after <windows.h>.

#include <string>

// Starts the command line with our standard handles, so that what it prints lands where a
// failure can be read. The process's handle (its thread's is closed), or null.
inline HANDLE StartWithOurOutput(std::string commandLine, DWORD* processId = nullptr) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    return nullptr;
  CloseHandle(info.hThread);
  if (processId != nullptr) *processId = info.dwProcessId;
  return info.hProcess;
}
