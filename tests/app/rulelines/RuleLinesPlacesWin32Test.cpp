// Living.txt on Windows: beside the .scr, then the user's settings folder, then the machine's
// (%ProgramData%), the first that holds the file; and the reader on the file found.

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
  RuleLinesPlacesWin32Test() : MachineEnvironment("TOLVAN_SYSCONFDIR", (Root / "ProgramData").string()) {
    fs::create_directories(Profile);
    fs::create_directories(Root / "program");
    fs::create_directories(Root / "ProgramData" / "tolvan-saver");
  }
  ~RuleLinesPlacesWin32Test() override { UseRuleLinesFile(""); }

  std::string ProgramPath() const { return (Root / "program" / "tolvan.scr").string(); }
  fs::path Beside() const { return Root / "program" / "Living.txt"; }
  fs::path User() const { return Profile / "Living.txt"; }
  fs::path Machine() const { return Root / "ProgramData" / "tolvan-saver" / "Living.txt"; }

  TScopedEnvironment MachineEnvironment;
};

TEST_F(RuleLinesPlacesWin32Test, TheFirstPlaceThatHoldsTheFileWins) {
  struct Case {
    const char* Name;
    bool Beside, User, Machine;
    int Expected;  // 0 beside, 1 user, 2 machine, -1 none
  };
  const Case cases[] = {
      {"all three", true, true, true, 0},
      {"none beside the .scr", false, true, true, 1},
      {"only the machine's", false, false, true, 2},
      {"beside and the machine's", true, false, true, 0},
      {"none", false, false, false, -1},
  };
  for (const Case& c : cases) {
    const fs::path places[] = {Beside(), User(), Machine()};
    const bool present[] = {c.Beside, c.User, c.Machine};
    for (int i = 0; i < 3; ++i) {
      fs::remove(places[i]);
      if (present[i]) WriteWholeFile(places[i], "Help\r\nRule\r\n");
    }
    const std::string expected = c.Expected < 0 ? "" : places[c.Expected].string();
    EXPECT_EQ(FindRuleLinesFile(ProgramPath()), expected) << c.Name;
  }
  // A folder of that name beside the program does not hide the user's file.
  fs::remove(User());
  fs::create_directory(Beside());
  WriteWholeFile(User(), "Help\r\nRule\r\n");
  EXPECT_EQ(FindRuleLinesFile(ProgramPath()), User().string());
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
