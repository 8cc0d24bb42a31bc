// tolvan-passwd.exe run as an administrator's script runs it on Windows: a line through a pipe
// on standard input, the answer in the exit code, the same codes as on Linux.

#include <windows.h>

#include <string>

#include "tests/app/AppTestSupport.h"

namespace {

#ifdef TOLVAN_PASSWD_TOOL
const std::string kTool = TOLVAN_PASSWD_TOOL;
#else
const std::string kTool;
#endif

// The build's paths are the Unix ones; Wine shows the Unix root as drive Z:.
std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return path;
}

class PasswdToolWin32Test : public PasswordTest {
 protected:
  void SetUp() override {
    if (kTool.empty()) GTEST_SKIP() << "tolvan-passwd is not part of this build";
  }

  // The tool's exit code for those arguments with that text on standard input (a pipe), or
  // -1 when it could not be run or did not end within a minute.
  int Run(const std::string& arguments, const std::string& input) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return -1;
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = nothing;
    startup.hStdError = nothing;
    PROCESS_INFORMATION info{};
    std::string commandLine = "\"" + WindowsPath(kTool) + "\" " + arguments;
    bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, nullptr, &startup, &info);
    CloseHandle(readEnd);
    CloseHandle(nothing);
    if (started) {
      DWORD written = 0;
      if (!input.empty()) WriteFile(writeEnd, input.data(), DWORD(input.size()), &written, nullptr);
    }
    CloseHandle(writeEnd);
    if (!started) return -1;
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    else TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return int(code);
  }
  TScopedEnvironment FastHashes{"TOLVAN_TEST_PBKDF2_ITERATIONS", std::to_string(kTestIterations)};
};

TEST_F(PasswdToolWin32Test, SetThenCheckAnswerWithTheLinuxExitCodes) {
  ASSERT_EQ(Run("--set", "Tool Secret \xE2\x9C\x93\r\n"), 0);
  std::string stored = ReadStoredPassword();
  EXPECT_TRUE(IsHashedPassword(stored)) << stored;
  EXPECT_TRUE(PasswordMatches("Tool Secret \xE2\x9C\x93", stored));

  struct TCase {
    std::string Input;
    int Status;
  };
  const TCase checks[] = {
      {"Tool Secret \xE2\x9C\x93\r\n", 0},
      {"Tool Secret \xE2\x9C\x93\n", 0},
      {"Tool Secret \xE2\x9C\x93", 0},  // no line break at the end
      {"tool secret \xE2\x9C\x93\r\n", 1},
      {"\r\n", 1},
      {"", 2},  // nothing to check
  };
  for (const TCase& c : checks) EXPECT_EQ(Run("--check", c.Input), c.Status) << c.Input;

  ASSERT_EQ(Run("--set", "\r\n"), 0) << "an empty line removes the password";
  EXPECT_EQ(ReadStoredPassword(), "");
  EXPECT_EQ(Run("--check", "x\r\n"), 1);
}

TEST_F(PasswdToolWin32Test, BadUseExitsWithTwo) {
  EXPECT_EQ(Run("--help", ""), 0);
  for (const char* arguments : {"", "--frobnicate", "--set --check", "/set"})
    EXPECT_EQ(Run(arguments, ""), 2) << arguments;
  EXPECT_EQ(Run("--set", ""), 2) << "no password on standard input";
}

}  // namespace
