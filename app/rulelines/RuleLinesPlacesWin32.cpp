#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "app/rulelines/RuleLines.h"
#include "app/rulelines/RuleLinesPlaces.h"
#include "platform/system/ProfileFolder.h"
#include "platform/system/WideText.h"

namespace {

constexpr const char* kRulesFolderName = "\\tolvan-saver";

std::string ProgramDataFolder() {
  wchar_t* folder = nullptr;
  std::string result;
  if (SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &folder) == S_OK) result = Utf8FromWide(folder);
  CoTaskMemFree(folder);
  return result.empty() ? EnvironmentText(L"ProgramData") : result;
}

// The folder the package was installed into, as the package records it. Read from the 64-bit
// view whatever this program's own bitness, as the package writes there.
std::string InstalledPackageFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  DWORD bytes = sizeof(folder) - sizeof(wchar_t);
  LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, kPackageRegistryKey, kPackageFolderValue,
                                RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, folder, &bytes);
  if (status != ERROR_SUCCESS) return {};
  std::string result = Utf8FromWide(folder);
  // The installer writes the folder with its closing separator.
  while (!result.empty() && (result.back() == '\\' || result.back() == '/')) result.pop_back();
  return result;
}

}  // namespace

std::string AdministratorRulesFolder(const std::string& /*programPath*/) {
  std::string own = EnvironmentText(L"TOLVAN_SYSCONFDIR");
  if (!own.empty()) return own + kRulesFolderName;
  std::string shared = ProgramDataFolder();
  return shared.empty() ? std::string() : shared + kRulesFolderName;
}

std::string PackageRulesFolder() {
  std::string own = EnvironmentText(L"TOLVAN_PACKAGE_DIR");
  return own.empty() ? InstalledPackageFolder() : own;
}

std::vector<std::string> RuleLinesPlaces(const std::string& programPath) {
  std::vector<std::string> places;
  std::string user = ProfileFolder();
  if (!user.empty()) places.push_back(user + "\\" + kRuleLinesFileName);
  // A portable copy: the .scr copied into a folder with its files.
  places.push_back(FolderOfPath(programPath) + "\\" + kRuleLinesFileName);
  // The package's own copy comes last: it never overwrites the administrator's file, and the
  // administrator's, which the package never touches, wins over it.
  for (const std::string& folder : {AdministratorRulesFolder(programPath), PackageRulesFolder()})
    if (!folder.empty()) places.push_back(folder + "\\" + kRuleLinesFileName);
  return places;
}
