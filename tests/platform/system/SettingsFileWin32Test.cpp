// The settings files on Windows: private access lists, atomic replacement and UTF-8 paths.

#include <windows.h>

#include "platform/system/IniFiles.h"
#include "platform/system/OwnerOnlySecurity.h"
#include "platform/system/SettingsFile.h"
#include "tests/platform/system/SettingsTestSupport.h"
#include "tests/platform/system/WindowsAccess.h"

namespace {

namespace fs = std::filesystem;

class SettingsFileWin32Test : public SettingsTest {
 protected:
  // The user has full control and nobody else any access. Wine keeps no access lists of its
  // own: it shows one made from the file's Unix mode, with full control for SYSTEM always and
  // an entry for Everyone when others may read. So the exact list is checked where it is made
  // (OwnerOnlySecurity), and here what holds on both: the user and nobody but SYSTEM.
  static void ExpectOwnerOnly(const fs::path& path, bool folder) {
    const std::wstring list = AccessListOf(path);
    const std::wstring user = CurrentUserSidText();
    EXPECT_NE(list.find(std::wstring(L"(A;") + (folder ? L"OICI" : L"") + L";FA;;;" + user + L")"),
              std::wstring::npos)
        << path << ": " << fs::path(list);
    for (const std::wstring& trustee : TrusteesOf(list))
      EXPECT_TRUE(trustee == user || trustee == L"SY") << path << ": " << fs::path(list);
  }
};

TEST_F(SettingsFileWin32Test, OwnerOnlySecurityIsProtectedWithOneEntryForTheUser) {
  for (bool folder : {false, true}) {
    TSecurityDescriptor security = OwnerOnlySecurity(folder);
    ASSERT_NE(security, nullptr);
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        security.get(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    EXPECT_EQ(std::wstring(text), OwnerOnlyAccessList(folder)) << "folder " << folder;
    LocalFree(text);
  }
}

TEST_F(SettingsFileWin32Test, FirstWriteMakesOwnerOnlyFoldersAndFile) {
  // Two levels missing: the parent is made too.
  fs::path profile = Root / "roaming" / "tolvan-saver";
  TScopedEnvironment own("TOLVAN_CONFIG_DIR", profile.string());
  TIniFile("control.ini").WriteString("S", "K", "v");
  ExpectOwnerOnly(Root / "roaming", true);
  ExpectOwnerOnly(profile, true);
  ExpectOwnerOnly(profile / "control.ini", false);
  EXPECT_EQ(TIniFile("control.ini").ReadString("S", "K", ""), "v");
}

TEST_F(SettingsFileWin32Test, ExistingFolderKeepsItsAccessAndAReplacedFileBecomesOwnerOnly) {
  MakeProfile();
  WriteWholeFile(InProfile("control.ini"), "[S]\r\nK=old\r\n");
  const std::wstring folderBefore = AccessListOf(Profile);
  const std::vector<std::wstring> trusteesBefore = TrusteesOf(AccessListOf(InProfile("control.ini")));
  ASSERT_GT(trusteesBefore.size(), 2u) << "the file was private before the write";
  TIniFile("control.ini").WriteString("S", "K", "new");
  EXPECT_EQ(AccessListOf(Profile), folderBefore);
  ExpectOwnerOnly(InProfile("control.ini"), false);
  EXPECT_EQ(ReadWholeFile(InProfile("control.ini")), "[S]\r\nK=new\r\n");
  EXPECT_EQ(EntriesIn(Profile), 1u) << "a temporary file was left behind";
}

TEST_F(SettingsFileWin32Test, FailedReplaceKeepsTheOldFileAndLeavesNoTemporaryFile) {
  MakeProfile();
  const fs::path file = InProfile("control.ini");
  WriteWholeFile(file, "old");
  {
    // Another program has the file open and does not share deletion: the rename must fail.
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceSettingsFile(file.string(), "new"));
    CloseHandle(held);
  }
  EXPECT_EQ(ReadWholeFile(file), "old");
  // A folder where the file should be.
  fs::create_directory(InProfile("folder.ini"));
  EXPECT_FALSE(ReplaceSettingsFile(InProfile("folder.ini").string(), "new"));
  EXPECT_TRUE(fs::is_directory(InProfile("folder.ini")));
  EXPECT_EQ(EntriesIn(Profile), 2u) << "a temporary file was left behind";
}

TEST_F(SettingsFileWin32Test, PathsAreUtf8) {
  const std::string folderName = "Str\xC3\xB6m \xE2\x82\xAC";  // "Ström €"
  const fs::path profile = Root / fs::u8path(folderName);
  TScopedEnvironment own("TOLVAN_CONFIG_DIR", (Root.string() + "\\" + folderName));
  TIniFile ini("control.ini");
  ini.WriteString("S", "K", "v");
  EXPECT_EQ(ini.ReadString("S", "K", ""), "v");
  EXPECT_TRUE(fs::is_regular_file(profile / "control.ini"));
  TSettingsFileText bad = ReadSettingsFile("not \xFF UTF-8.ini");
  EXPECT_EQ(bad.State, TSettingsFileState::Unusable);
}

}  // namespace
