#include "platform/system/IniFiles.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/system/SettingsFile.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

class IniFileTest : public SettingsTest {
 protected:
  // What the write raised, or "" when it did not raise.
  static std::string WriteError(TIniFile& ini, const std::string& section, const std::string& key,
                                const std::string& value) {
    try {
      ini.WriteString(section, key, value);
    } catch (const EIniFileException& error) {
      return error.Message;
    }
    return "";
  }
};

TEST_F(IniFileTest, KeepsForeignContentThroughAWrite) {
  MakeProfile();
  const std::string before =
      "; written by hand\r\n"
      "[Desktop]\r\n"
      "Wallpaper=(None)\r\n"
      "\r\n"
      "[ScreenSaver.Tolvan]\r\n"
      "PWD=old\r\n"
      "Other=kept\r\n"
      "\r\n"
      "[Later]\r\n"
      "X=1";
  WriteWholeFile(InProfile("control.ini"), before);
  TIniFile ini("control.ini");
  ini.WriteString("ScreenSaver.Tolvan", "PWD", "new");
  ini.WriteString("Added", "Key", "v");
  std::string expected = before;
  expected.replace(expected.find("PWD=old"), 7, "PWD=new");
  expected += "\r\n\r\n[Added]\r\nKey=v\r\n";
  EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), expected);
  EXPECT_EQ(ini.ReadString("screensaver.tolvan", "pwd", ""), "new");
  EXPECT_EQ(EntriesIn(Profile), 1u) << "a temporary file was left behind";
}

TEST_F(IniFileTest, ValuesAreCutTo1023BytesWithoutSplittingACharacter) {
  MakeProfile();
  const std::string euro = "\xE2\x82\xAC";  // three bytes in UTF-8
  WriteWholeFile(InProfile("control.ini"), "[S]\nHuge=" + std::string(100000, 'x') +
                                               "\nAfterHuge=ok\nSplit=" + std::string(1021, 'a') +
                                               euro + "\nExact=" + std::string(1023, 'b'));
  TIniFile ini("control.ini");
  EXPECT_EQ(ini.ReadString("S", "Huge", ""), std::string(1023, 'x'));
  EXPECT_EQ(ini.ReadString("S", "AfterHuge", ""), "ok");
  EXPECT_EQ(ini.ReadString("S", "Split", ""), std::string(1021, 'a'));
  EXPECT_EQ(ini.ReadString("S", "Exact", ""), std::string(1023, 'b'));
  EXPECT_EQ(ini.ReadString("S", "Missing", std::string(2000, 'd')), std::string(1023, 'd'));
}

TEST_F(IniFileTest, OddFilesReadAsEmptyAndAreNeverReplaced) {
  namespace fs = std::filesystem;
  struct TOddFile {
    const char* Label;
    std::function<void(const fs::path&)> Make;
    std::function<bool(const fs::path&)> StillThere;
    bool NeedsNonRoot;
  };
  const TOddFile cases[] = {
      {"directory", [](auto& p) { fs::create_directory(p); },
       [](auto& p) { return fs::is_directory(p); }, false},
      {"FIFO without a writer", [](auto& p) { mkfifo(p.c_str(), 0600); },
       [](auto& p) { return fs::is_fifo(p); }, false},
      {"unreadable file",
       [](auto& p) {
         WriteWholeFile(p, "[S]\nK=secret\n");
         chmod(p.c_str(), 0);
       },
       [](auto& p) { return fs::file_size(p) == 13; }, true},
      {"oversized file",
       [](auto& p) { WriteWholeFile(p, "[S]\nK=v\n" + std::string(kMaxSettingsFileSize, ';')); },
       [](auto& p) { return fs::file_size(p) == kMaxSettingsFileSize + 8; }, false},
  };
  for (const TOddFile& c : cases) {
    if (c.NeedsNonRoot && geteuid() == 0) continue;  // permission bits do not stop root
    fs::path path = Root / c.Label;
    c.Make(path);
    TIniFile ini(path.string());
    EXPECT_EQ(ini.ReadString("S", "K", "default"), "default") << c.Label;
    EXPECT_EQ(WriteError(ini, "S", "K", "v"), "Unable to write to " + path.string()) << c.Label;
    EXPECT_TRUE(c.StillThere(path)) << c.Label;
  }
}

TEST_F(IniFileTest, RefusedValueLeavesTheFileAsItWas) {
  MakeProfile();
  WriteWholeFile(InProfile("control.ini"), "[ScreenSaver.Tolvan]\nPWD=old\n");
  TIniFile ini("control.ini");
  EXPECT_EQ(WriteError(ini, "ScreenSaver.Tolvan", "PWD", "x\n[Other]\nInjected=1"),
            "Unable to write to control.ini");
  EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), "[ScreenSaver.Tolvan]\nPWD=old\n");
}

// Runs the write in a child whose file size limit is below the new file's size: the one way
// to make a write fail that also holds for root.
std::string WriteUnderFileSizeLimit(const std::string& fileName) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{8, 8};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no error";
    try {
      TIniFile(fileName).WriteString("ScreenSaver.Tolvan", "PWD", "new");
    } catch (const EIniFileException& error) {
      message = error.Message;
    }
    [[maybe_unused]] auto written = write(pipeFds[1], message.data(), message.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return message;
}

TEST_F(IniFileTest, FailedWriteRaisesAndLeavesTheOldFileIntact) {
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
    chmod(Profile.c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), before) << c.Label;
    EXPECT_EQ(EntriesIn(Profile), 1u) << c.Label << ": a temporary file was left behind";
  }
}

TEST_F(IniFileTest, ProfileFolderThatCannotBeMadeRaises) {
  WriteWholeFile(Root / "file", "not a folder");
  TScopedEnvironment blocked("TOLVAN_CONFIG_DIR", (Root / "file" / "profile").string());
  TIniFile ini("control.ini");
  EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
  EXPECT_EQ(WriteError(ini, "S", "K", "v"), "Unable to write to control.ini");
}

TEST_F(IniFileTest, LinkedFileStaysLinked) {
  MakeProfile();
  WriteWholeFile(Root / "shared.ini", "[S]\nK=old\n");
  std::filesystem::create_symlink(Root / "shared.ini", InProfile("control.ini"));
  TIniFile("control.ini").WriteString("S", "K", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(InProfile("control.ini")));
  EXPECT_EQ(ReadWholeFile(Root / "shared.ini"), "[S]\nK=new\n");
}

}  // namespace
