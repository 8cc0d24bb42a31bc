// What only Linux has: FIFOs, permission bits, file size limits and symbolic links.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/system/IniFiles.h"
#include "platform/system/SettingsFile.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

class IniFilePosixTest : public IniFileTestBase {};

TEST_F(IniFilePosixTest, OddFilesReadAsEmptyAndAreNeverReplaced) {
  namespace fs = std::filesystem;
  // A FIFO with no writer would stall an ordinary blocking open for reading, so this case also
  // shows that the read did not wait.
  std::vector<TOddFile> cases = {
      {"FIFO without a writer", [](auto& p) { mkfifo(p.c_str(), 0600); },
       [](auto& p) { return fs::is_fifo(p); }},
  };
  // Permission bits do not stop root.
  if (geteuid() != 0)
    cases.push_back({"unreadable file",
                     [](auto& p) {
                       WriteWholeFile(p, "[S]\nK=secret\n");
                       chmod(p.c_str(), 0);
                     },
                     [](auto& p) { return fs::file_size(p) == 13; }});
  for (const TOddFile& c : cases) ExpectOddFileKept(c);
}

// Runs the write in a child whose file size limit is below the new file's size: the one way
// to make a write fail that also holds for root.
std::string WriteUnderFileSizeLimit(const std::string& fileName) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child, so the exception path runs.
    signal(SIGXFSZ, SIG_IGN);
    // An 8-byte limit is smaller than the section header alone, so the new file can never be
    // written whole.
    rlimit limit{8, 8};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no error";
    try {
      TIniFile(fileName).WriteString("ScreenSaver.Tolvan", "PWD", "new");
    } catch (const EIniFileException& error) {
      message = error.Message;
    }
    // The child sends the exception's message, or "no error", to the parent; _exit then skips the
    // exit handlers of the forked copy of the test.
    [[maybe_unused]] auto written = write(pipeFds[1], message.data(), message.size());
    _exit(0);
  }
  // The parent closes its own write end so that read sees end of file once the child exits.
  close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return message;
}

TEST_F(IniFilePosixTest, FailedWriteRaisesAndLeavesTheOldFileIntact) {
  const std::string before = "[ScreenSaver.Tolvan]\nPWD=old\n";
  struct TFailure {
    const char* Label;
    std::function<std::string()> Write;  // returns the error text
    bool NeedsNonRoot;
  };
  auto writeHere = [] {
    TIniFile ini("control.ini");
    return WriteError(ini, "ScreenSaver.Tolvan", "PWD", "new");
  };
  const TFailure cases[] = {
      {"disk refuses the bytes", [] { return WriteUnderFileSizeLimit("control.ini"); }, false},
      {"read-only folder",
       [&] {
         // Mode 0500 lets the folder be listed and entered but not written, so no temporary or new
         // file can be made in it.
         chmod(Profile.c_str(), 0500);
         return writeHere();
       },
       true},
  };
  for (const TFailure& c : cases) {
    if (c.NeedsNonRoot && geteuid() == 0) continue;  // permission bits do not stop root
    MakeProfile();
    chmod(Profile.c_str(), 0700);
    WriteWholeFile(InProfile("control.ini"), before);
    EXPECT_EQ(c.Write(), "Unable to write to control.ini") << c.Label;
    // Write permission is restored before the checks and before the fixture cleans up.
    chmod(Profile.c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), before) << c.Label;
    // The profile must hold control.ini alone.
    EXPECT_EQ(EntriesIn(Profile), 1u) << c.Label << ": a temporary file was left behind";
  }
}

TEST_F(IniFilePosixTest, LinkedFileStaysLinked) {
  MakeProfile();
  WriteWholeFile(Root / "shared.ini", "[S]\nK=old\n");
  std::filesystem::create_symlink(Root / "shared.ini", InProfile("control.ini"));
  TIniFile("control.ini").WriteString("S", "K", "new");
  // The write must go through the link to its target and not replace the link with a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(InProfile("control.ini")));
  EXPECT_EQ(ReadWholeFile(Root / "shared.ini"), "[S]\nK=new\n");
}

}  // namespace
