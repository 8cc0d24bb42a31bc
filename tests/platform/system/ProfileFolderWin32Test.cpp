/*
 * Checks on Windows where settings live and how names turn into paths: the profile folder is
 * TOLVAN_CONFIG_DIR when it is set, otherwise the roaming APPDATA folder plus tolvan-saver.
 * ResolveProfilePath puts a bare file name in that folder and keeps anything with a slash or
 * backslash as it was given. FolderOfPath cuts a path back to its folder.
 */
#include "platform/system/ProfileFolder.h"

#include "tests/platform/system/SettingsTestSupport.h"

namespace {

TEST(ProfileFolderWin32Test, OwnFolderElseRoamingApplicationData) {
  const char* appData = std::getenv("APPDATA");
  ASSERT_NE(appData, nullptr) << "no APPDATA in this environment";
  {
    TScopedEnvironment own("TOLVAN_CONFIG_DIR", "D:\\Tolvan");
    EXPECT_EQ(ProfileFolder(), "D:\\Tolvan");
  }
  // A nullopt value unsets the variable for the rest of the test, so the fallback under APPDATA is
  // used.
  TScopedEnvironment own("TOLVAN_CONFIG_DIR", std::nullopt);
  EXPECT_EQ(ProfileFolder(), std::string(appData) + "\\tolvan-saver");
}

TEST(ProfileFolderWin32Test, BareNamesGoToTheProfileFolderAndEitherSlashMakesAPath) {
  TScopedEnvironment own("TOLVAN_CONFIG_DIR", "D:\\Tolvan");
  TProfilePath bare = ResolveProfilePath("control.ini");
  EXPECT_EQ(bare.Path, "D:\\Tolvan\\control.ini");
  EXPECT_TRUE(bare.InProfileFolder);
  // Even ".\\control.ini" counts as a path given by the caller, not a bare name, because it
  // contains a backslash.
  for (const char* path : {"sub\\control.ini", "sub/control.ini", "C:\\control.ini", ".\\control.ini"}) {
    TProfilePath given = ResolveProfilePath(path);
    EXPECT_EQ(given.Path, path);
    EXPECT_FALSE(given.InProfileFolder) << path;
  }
}

TEST(ProfileFolderWin32Test, FolderOfAPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a\\control.ini", "C:\\a"},
      {"C:/a/control.ini", "C:/a"},
      {"C:\\control.ini", "C:\\"},  // "C:" alone would be the drive's current folder
      {"a/b\\control.ini", "a/b"},
      {"control.ini", "."},
  };
  // A name with no separator has the current folder "." as its folder.
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOfPath(path), folder) << path;
}

}  // namespace
