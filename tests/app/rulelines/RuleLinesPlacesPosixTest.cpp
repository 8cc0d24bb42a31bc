// Where Living.txt is found: the user's settings folder, then beside the program, then the
// administrator's folder, the first that holds the file; and how an installed program finds
// the administrator's folder from where it lies.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/rulelines/InstallLayout.h"
#include "app/rulelines/RuleLinesPlaces.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;

class RuleLinesPlacesTest : public SettingsTest {
 protected:
  RuleLinesPlacesTest() : SystemEnvironment("TOLVAN_SYSCONFDIR", (Root / "etc").string()) {
    fs::create_directories(Profile);
    fs::create_directories(Root / "program");
    fs::create_directories(Root / "etc" / "tolvan-saver");
  }
  ~RuleLinesPlacesTest() override { UseRuleLinesFile(""); }

  std::string ProgramPath() const { return (Root / "program" / "tolvan-saver").string(); }
  fs::path User() const { return Profile / "Living.txt"; }
  fs::path Beside() const { return Root / "program" / "Living.txt"; }
  fs::path System() const { return Root / "etc" / "tolvan-saver" / "Living.txt"; }

  TScopedEnvironment SystemEnvironment;
};

TEST_F(RuleLinesPlacesTest, TheFirstPlaceThatHoldsTheFileWins) {
  struct Case {
    const char* Name;
    bool User, Beside, System;
    int Expected;  // 0 user, 1 beside, 2 system, -1 none
  };
  const Case cases[] = {
      {"all three", true, true, true, 0},
      {"no user's file", false, true, true, 1},
      {"only the administrator's", false, false, true, 2},
      {"the user's and the administrator's", true, false, true, 0},
      {"none", false, false, false, -1},
  };
  for (const Case& c : cases) {
    const fs::path places[] = {User(), Beside(), System()};
    const bool present[] = {c.User, c.Beside, c.System};
    for (int i = 0; i < 3; ++i) {
      fs::remove(places[i]);
      if (present[i]) WriteWholeFile(places[i], "Help\nRule\n");
    }
    const std::string expected = c.Expected < 0 ? "" : places[c.Expected].string();
    EXPECT_EQ(FindRuleLinesFile(ProgramPath()), expected) << c.Name;
  }
}

TEST_F(RuleLinesPlacesTest, OnlyARegularFileCounts) {
  // A folder of that name in the user's settings does not hide the file beside the program;
  // a link to a file is followed.
  fs::create_directories(User());
  WriteWholeFile(Root / "elsewhere.txt", "Help\nRule\n");
  fs::create_symlink(Root / "elsewhere.txt", Beside());
  EXPECT_EQ(FindRuleLinesFile(ProgramPath()), Beside().string());
}

TEST_F(RuleLinesPlacesTest, AFixedFileIsReadWithoutLooking) {
  WriteWholeFile(User(), "Help\nRule\n");
  UseRuleLinesFile((Root / "chosen.txt").string());
  EXPECT_EQ(RuleLinesFileFor(ProgramPath()), (Root / "chosen.txt").string());
  UseRuleLinesFile("");
  EXPECT_EQ(RuleLinesFileFor(ProgramPath()), User().string());
}

TEST(AdministratorRulesFolder, FoundFromWhereAnInstalledProgramLies) {
  if (std::string(kInstalledSysconfDir) != "etc" || std::string(kInstalledProgramFolders[0]) != "bin" ||
      std::string(kInstalledProgramFolders[1]) != "libexec/xscreensaver")
    GTEST_SKIP() << "the build is configured with other install folders than the GNU defaults";
  TScopedEnvironment noOverride("TOLVAN_SYSCONFDIR", std::nullopt);
  const std::string configured = std::string(kConfiguredSysconfDir) + "/tolvan-saver";
  struct Case {
    const char* Program;
    std::string Folder;
  };
  const Case cases[] = {
      {"/usr/bin/tolvan-render", "/etc/tolvan-saver"},
      {"/usr/libexec/xscreensaver/tolvan-saver", "/etc/tolvan-saver"},
      // A package unpacked into another root finds its own.
      {"/tmp/root/usr/libexec/xscreensaver/tolvan-saver", "/tmp/root/etc/tolvan-saver"},
      {"/usr/local/bin/tolvan-render", "/usr/local/etc/tolvan-saver"},
      {"/opt/tolvan/libexec/xscreensaver/tolvan-saver", "/opt/tolvan/etc/tolvan-saver"},
      // Not an installed layout: the folder the build was configured for.
      {"/home/me/mybin/tolvan-render", configured},
      {"/opt/tolvan/libexec/tolvan-saver", configured},
      {"/home/me/build/app/tolvan-saver", configured},
      {"tolvan-saver", configured},
  };
  for (const Case& c : cases) EXPECT_EQ(AdministratorRulesFolder(c.Program), c.Folder) << c.Program;
}

}  // namespace
