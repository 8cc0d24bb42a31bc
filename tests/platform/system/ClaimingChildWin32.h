/*
 * Lets a test hold a title claim in another process on Windows: it starts the claim holder program
 * from the test's own folder with the title on its command line, reads one byte from that
 * program's redirected output to learn whether the claim was made, and keeps the process handle.
 * Kill or the destructor then ends the program and waits for it, so the claim is gone once they
 * return.
 */
#pragma once
// A child process that holds a claim: the claim holder program built beside the test, which
// says 'y' or 'n' on its output and then waits to be ended.

#include <windows.h>

#include <string>

inline long TestProcessId() { return long(GetCurrentProcessId()); }

class TClaimingChild {
 public:
  explicit TClaimingChild(const std::string& title) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return;
    // The read end is made non-inheritable so it stays with the test, and only the write end
    // reaches the child as its standard output.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring program = HolderPath();
    // The test titles are ASCII.
    std::wstring commandLine = L"\"" + program + L"\" \"" + std::wstring(title.begin(), title.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &startup, &process);
    // The parent's copy of the write end is closed at once, leaving the child with the only one; a
    // child that exits without writing then makes ReadFile fail instead of blocking.
    CloseHandle(writeEnd);
    if (started) {
      CloseHandle(process.hThread);
      Process_ = process.hProcess;
      char answer = 0;
      DWORD read = 0;
      // Claimed_ is true only when exactly one byte, 'y', arrives; if the start fails, Process_
      // stays null and Kill does nothing.
      Claimed_ = ReadFile(readEnd, &answer, 1, &read, nullptr) && read == 1 && answer == 'y';
    }
    CloseHandle(readEnd);
  }
  ~TClaimingChild() { Kill(); }
  // A copy would terminate and close the same process handle a second time.
  TClaimingChild(const TClaimingChild&) = delete;
  TClaimingChild& operator=(const TClaimingChild&) = delete;

  bool Claimed() const { return Claimed_; }
  void Kill() {
    if (Process_ == nullptr) return;
    TerminateProcess(Process_, 1);
    WaitForSingleObject(Process_, INFINITE);
    CloseHandle(Process_);
    Process_ = nullptr;
  }

 private:
  static std::wstring HolderPath() {
    wchar_t self[MAX_PATH];
    DWORD size = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, size);
    // When the module path has no separator, find_last_of gives npos and npos + 1 wraps to 0, so
    // the bare program name is used.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"claim-holder.exe";
  }

  HANDLE Process_ = nullptr;
  bool Claimed_ = false;
};
