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

}  // namespace

std::string AdministratorRulesFolder(const std::string& /*programPath*/) {
  std::string own = EnvironmentText(L"TOLVAN_SYSCONFDIR");
  if (!own.empty()) return own + kRulesFolderName;
  std::string shared = ProgramDataFolder();
  return shared.empty() ? std::string() : shared + kRulesFolderName;
}

std::vector<std::string> RuleLinesPlaces(const std::string& programPath) {
  std::vector<std::string> places;
  // A screen saver is installed by copying the .scr with its files into a folder; the copy
  // beside it is the one that came with it.
  places.push_back(FolderOfPath(programPath) + "\\" + kRuleLinesFileName);
  for (const std::string& folder : {ProfileFolder(), AdministratorRulesFolder(programPath)})
    if (!folder.empty()) places.push_back(folder + "\\" + kRuleLinesFileName);
  return places;
}
