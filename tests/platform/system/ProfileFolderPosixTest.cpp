/*
 * Tests how the profile folder is found from TOLVAN_CONFIG_DIR, XDG_CONFIG_HOME and HOME, and that
 * only bare file names go into it. It also checks the modes the first and later writes give to
 * folders and files, and that reading alone creates nothing.
 */
#include "platform/system/ProfileFolder.h"

#include <sys/stat.h>

#include "platform/system/IniFiles.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

struct TResolutionCase {
  const char* Label;
  // nullopt leaves the variable unset for the case, while an empty string sets it empty.
  std::optional<std::string> ConfigDir, XdgConfigHome, Home;
  std::string Expected;
};

TEST(ProfileFolderTest, ResolvesFromTheEnvironmentInOrder) {
  // The own folder is used as given when it is not empty. Otherwise an absolute XDG_CONFIG_HOME
  // gains "/tolvan-saver", and failing that HOME gains "/.config/tolvan-saver"; for example, ""
  // with "/x" gives "/x/tolvan-saver".
  const TResolutionCase cases[] = {
      {"own folder wins", "/opt/tolvan", "/x", "/h", "/opt/tolvan"},
      {"empty own folder counts as unset", "", "/x", "/h", "/x/tolvan-saver"},
      {"XDG config home", std::nullopt, "/x", "/h", "/x/tolvan-saver"},
      {"empty XDG config home", std::nullopt, "", "/h", "/h/.config/tolvan-saver"},
      {"relative XDG config home is ignored", std::nullopt, "rel", "/h", "/h/.config/tolvan-saver"},
      {"home only", std::nullopt, std::nullopt, "/h", "/h/.config/tolvan-saver"},
  };
  for (const TResolutionCase& c : cases) {
    TScopedEnvironment own("TOLVAN_CONFIG_DIR", c.ConfigDir);
    TScopedEnvironment xdg("XDG_CONFIG_HOME", c.XdgConfigHome);
    TScopedEnvironment home("HOME", c.Home);
    EXPECT_EQ(ProfileFolder(), c.Expected) << c.Label;
  }
}

TEST(ProfileFolderTest, OnlyBareNamesGoToTheProfileFolder) {
  TScopedEnvironment own("TOLVAN_CONFIG_DIR", "/opt/tolvan");
  TProfilePath bare = ResolveProfilePath("control.ini");
  EXPECT_EQ(bare.Path, "/opt/tolvan/control.ini");
  EXPECT_TRUE(bare.InProfileFolder);
  // Any name with a slash, even "./", keeps its own path and is not treated as a profile file.
  for (const char* path : {"./control.ini", "/etc/control.ini", "sub/control.ini"}) {
    TProfilePath given = ResolveProfilePath(path);
    EXPECT_EQ(given.Path, path);
    EXPECT_FALSE(given.InProfileFolder) << path;
  }
}

class ProfileFolderWriteTest : public SettingsTest {};

TEST_F(ProfileFolderWriteTest, FirstWriteMakesPrivateFoldersAndFile) {
  // Two levels missing: the parents are made too, all private whatever the umask.
  TScopedEnvironment own("TOLVAN_CONFIG_DIR", std::nullopt);
  TScopedEnvironment xdg("XDG_CONFIG_HOME", (Root / "config").string());
  // With umask 0 nothing is masked off, so 0700 and 0600 can only come from the modes the write
  // itself sets.
  mode_t oldMask = umask(0);
  TIniFile("control.ini").WriteString("S", "K", "v");
  umask(oldMask);
  EXPECT_EQ(ModeOf(Root / "config"), 0700u);
  EXPECT_EQ(ModeOf(Root / "config/tolvan-saver"), 0700u);
  EXPECT_EQ(ModeOf(Root / "config/tolvan-saver/control.ini"), 0600u);
}

TEST_F(ProfileFolderWriteTest, ExistingFolderKeepsItsModeAndFilesBecomePrivate) {
  MakeProfile();
  // An existing folder keeps its 0755, while the rewritten file drops from 0644 to 0600.
  chmod(Profile.c_str(), 0755);
  WriteWholeFile(InProfile("control.ini"), "[S]\nK=old\n");
  chmod(InProfile("control.ini").c_str(), 0644);
  TIniFile("control.ini").WriteString("S", "K", "new");
  EXPECT_EQ(ModeOf(Profile), 0755u);
  EXPECT_EQ(ModeOf(InProfile("control.ini")), 0600u);
}

TEST_F(ProfileFolderWriteTest, ReadingDoesNotMakeTheFolder) {
  EXPECT_EQ(TIniFile("control.ini").ReadString("S", "K", "default"), "default");
  // A read that finds no file must fall back to the default and leave the profile folder
  // uncreated.
  EXPECT_FALSE(std::filesystem::exists(Profile));
}

}  // namespace
