/*
 * Tests TIniFile against real files in a profile folder set up through the settings test support.
 * A write must keep every other line and the file's line endings, reads must cut long values, odd
 * files must be left alone, and a refused value or a folder that cannot be made must raise the
 * same message.
 */
#include "platform/system/IniFiles.h"

#include "platform/system/SettingsFile.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

class IniFileTest : public IniFileTestBase {};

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
  // 7 is the length of "PWD=old", so only the value differs in the expected text.
  expected.replace(expected.find("PWD=old"), 7, "PWD=new");
  // The last line "X=1" had no newline, so the added section brings a CR LF first, then a blank
  // line, all in the file's CR LF style.
  expected += "\r\n\r\n[Added]\r\nKey=v\r\n";
  EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), expected);
  EXPECT_EQ(ini.ReadString("screensaver.tolvan", "pwd", ""), "new");
  EXPECT_EQ(EntriesIn(Profile), 1u) << "a temporary file was left behind";
}

TEST_F(IniFileTest, ValuesAreCutTo1023BytesWithoutSplittingACharacter) {
  MakeProfile();
  const std::string euro = "\xE2\x82\xAC";  // three bytes in UTF-8
  // Split holds 1021 'a' plus the three euro bytes, 1024 in all; cutting at 1023 would keep two
  // bytes of the euro, so the whole character must go, leaving 1021 bytes.
  WriteWholeFile(InProfile("control.ini"), "[S]\nHuge=" + std::string(100000, 'x') +
                                               "\nAfterHuge=ok\nSplit=" + std::string(1021, 'a') +
                                               euro + "\nExact=" + std::string(1023, 'b'));
  TIniFile ini("control.ini");
  // The 100000-byte line must not swallow the next one, which AfterHuge checks.
  EXPECT_EQ(ini.ReadString("S", "Huge", ""), std::string(1023, 'x'));
  EXPECT_EQ(ini.ReadString("S", "AfterHuge", ""), "ok");
  EXPECT_EQ(ini.ReadString("S", "Split", ""), std::string(1021, 'a'));
  EXPECT_EQ(ini.ReadString("S", "Exact", ""), std::string(1023, 'b'));
  // The default is cut to 1023 bytes as well.
  EXPECT_EQ(ini.ReadString("S", "Missing", std::string(2000, 'd')), std::string(1023, 'd'));
}

TEST_F(IniFileTest, OddFilesReadAsEmptyAndAreNeverReplaced) {
  namespace fs = std::filesystem;
  const TOddFile cases[] = {
      {"directory", [](auto& p) { fs::create_directory(p); },
       [](auto& p) { return fs::is_directory(p); }},
      {"oversized file",
       [](auto& p) { WriteWholeFile(p, "[S]\nK=v\n" + std::string(kMaxSettingsFileSize, ';')); },
       [](auto& p) { return fs::file_size(p) == kMaxSettingsFileSize + 8; }},
  };
  for (const TOddFile& c : cases) ExpectOddFileKept(c);
}

TEST_F(IniFileTest, RefusedValueLeavesTheFileAsItWas) {
  MakeProfile();
  WriteWholeFile(InProfile("control.ini"), "[ScreenSaver.Tolvan]\nPWD=old\n");
  TIniFile ini("control.ini");
  // The newlines in this value would plant an "[Other]" section, so the write is refused and
  // nothing is written.
  EXPECT_EQ(WriteError(ini, "ScreenSaver.Tolvan", "PWD", "x\n[Other]\nInjected=1"),
            "Unable to write to control.ini");
  EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), "[ScreenSaver.Tolvan]\nPWD=old\n");
}

TEST_F(IniFileTest, ProfileFolderThatCannotBeMadeRaises) {
  WriteWholeFile(Root / "file", "not a folder");
  // No folder can be made under a regular file, so the write raises, while the read quietly gives
  // the default.
  TScopedEnvironment blocked("TOLVAN_CONFIG_DIR", (Root / "file" / "profile").string());
  TIniFile ini("control.ini");
  EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
  EXPECT_EQ(WriteError(ini, "S", "K", "v"), "Unable to write to control.ini");
}

}  // namespace
