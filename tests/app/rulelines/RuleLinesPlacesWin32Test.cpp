// Living.txt on Windows: the user's settings folder, then beside the .scr, then the
// administrator's (%ProgramData%), then the package's default, the first that holds the file;
// and the reader on the file found.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/rulelines/RuleLines.h"
#include "app/rulelines/RuleLinesPlaces.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;

class RuleLinesPlacesWin32Test : public SettingsTest {
 protected:
  RuleLinesPlacesWin32Test()
      : MachineEnvironment("TOLVAN_SYSCONFDIR", (Root / "ProgramData").string()),
        PackageEnvironment("TOLVAN_PACKAGE_DIR", (Root / "package").string()) {
    fs::create_directories(Profile);
    fs::create_directories(Root / "program");
    fs::create_directories(Root / "ProgramData" / "tolvan-saver");
    fs::create_directories(Root / "package");
  }
  ~RuleLinesPlacesWin32Test() override { UseRuleLinesFile(""); }

  std::string ProgramPath() const { return (Root / "program" / "tolvan.scr").string(); }
  fs::path Beside() const { return Root / "program" / "Living.txt"; }
  fs::path User() const { return Profile / "Living.txt"; }
  fs::path Machine() const { return Root / "ProgramData" / "tolvan-saver" / "Living.txt"; }
  fs::path Package() const { return Root / "package" / "Living.txt"; }

  TScopedEnvironment MachineEnvironment;
  TScopedEnvironment PackageEnvironment;
};

TEST_F(RuleLinesPlacesWin32Test, TheFirstPlaceThatHoldsTheFileWins) {
  struct Case {
    const char* Name;
    bool User, Beside, Machine, Package;
    int Expected;  // 0 user, 1 beside, 2 machine, 3 package, -1 none
  };
  const Case cases[] = {
      {"all four", true, true, true, true, 0},
      {"none of the user's", false, true, true, true, 1},
      {"the administrator's over the package's", false, false, true, true, 2},
      {"the user's over the administrator's", true, false, true, false, 0},
      {"only the package's", false, false, false, true, 3},
      {"none", false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    const fs::path places[] = {User(), Beside(), Machine(), Package()};
    const bool present[] = {c.User, c.Beside, c.Machine, c.Package};
    for (int i = 0; i < 4; ++i) {
      fs::remove(places[i]);
      if (present[i]) WriteWholeFile(places[i], "Help\r\nRule\r\n");
    }
    const std::string expected = c.Expected < 0 ? "" : places[c.Expected].string();
    EXPECT_EQ(FindRuleLinesFile(ProgramPath()), expected) << c.Name;
  }
  // A folder of that name in the user's folder does not hide the one beside the program.
  fs::remove(User());
  fs::create_directory(User());
  WriteWholeFile(Beside(), "Help\r\nRule\r\n");
  EXPECT_EQ(FindRuleLinesFile(ProgramPath()), Beside().string());
}

// The package records its folder in the registry with a closing separator, as the installer
// writes [INSTALLDIR]; without the package (and without the tests' variable) there is no
// fourth place. (The package's own test, which writes this key too, runs alone.)
TEST(RuleLinesPlacesWin32, ThePackagesFolderComesFromItsRegistryKey) {
  TScopedEnvironment noOverride("TOLVAN_PACKAGE_DIR", std::nullopt);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPackageRegistryKey, 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t folder[] = L"C:\\Program Files\\tolvan-saver\\";
  ASSERT_EQ(RegSetValueExW(key, kPackageFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof(folder)),
            ERROR_SUCCESS);
  EXPECT_EQ(PackageRulesFolder(), "C:\\Program Files\\tolvan-saver");
  std::vector<std::string> places = RuleLinesPlaces("C:\\Savers\\tolvan.scr");
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.back(), "C:\\Program Files\\tolvan-saver\\Living.txt");

  RegCloseKey(key);
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kPackageRegistryKey, KEY_WOW64_64KEY, 0);
  EXPECT_EQ(PackageRulesFolder(), "");
}

TEST(RuleLinesPlacesWin32, TheMachinesFolderIsProgramData) {
  const char* programData = std::getenv("ProgramData");
  ASSERT_NE(programData, nullptr) << "no ProgramData in this environment";
  TScopedEnvironment noOverride("TOLVAN_SYSCONFDIR", std::nullopt);
  EXPECT_EQ(AdministratorRulesFolder("C:\\Savers\\tolvan.scr"), std::string(programData) + "\\tolvan-saver");
}

TEST_F(RuleLinesPlacesWin32Test, TheReaderTakesTheFileAndTurnsAwayWhatIsNotOne) {
  WriteWholeFile(Beside(), "Helpdesk: call 1234\r\nKeep the floor clean\r\nWear boots\r\n");
  TRuleLines rules = ReadRuleLinesFile(FindRuleLinesFile(ProgramPath()));
  EXPECT_TRUE(rules.FileRead);
  EXPECT_EQ(rules.BannerText, "Helpdesk: call 1234");
  EXPECT_EQ(rules.Lines, (std::vector<std::string>{"Keep the floor clean", "Wear boots"}));

  // Over the byte cap the lines read are kept and the fall-back texts follow.
  WriteWholeFile(Beside(), "Help\nFirst\n" + std::string(kRuleLinesMaxBytes, 'y') + "\nLast\n");
  rules = ReadRuleLinesFile(Beside().string());
  EXPECT_FALSE(rules.FileRead);
  ASSERT_FALSE(rules.Lines.empty());
  EXPECT_EQ(rules.Lines.front(), "First");

  fs::create_directory(Root / "folder");
  for (const std::string& path : {(Root / "missing.txt").string(), (Root / "folder").string(),
                                  std::string("NUL"), std::string()}) {
    rules = ReadRuleLinesFile(path);
    EXPECT_FALSE(rules.FileRead) << path;
    EXPECT_EQ(rules.BannerText, "Living rules not found    Reinstall screen saver") << path;
  }
}

}  // namespace
