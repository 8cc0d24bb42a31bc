#include "app/rulelines/RuleLinesPlaces.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/rulelines/InstallLayout.h"
#include "app/rulelines/RuleLines.h"
#include "platform/system/ProfileFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRulesFolderName = "tolvan-saver";

// The folder above folder's last parts when they are the relative path tail: /usr for
// /usr/libexec/xscreensaver and "libexec/xscreensaver". Compared part by part, so that
// "mybin" does not pass for "bin".
std::optional<fs::path> FolderAbove(const fs::path& folder, std::string_view tail) {
  const fs::path want = fs::path(tail).lexically_normal();
  if (tail.empty() || want.is_absolute()) return std::nullopt;
  fs::path rest = folder;
  for (fs::path part = want; !part.empty(); part = part.parent_path()) {
    if (rest.filename() != part.filename()) return std::nullopt;
    rest = rest.parent_path();
  }
  return rest;
}

// The install prefix of a program that lies in one of the folders programs are installed in.
std::optional<fs::path> InstallPrefixOf(const std::string& programPath) {
  const fs::path folder = fs::path(programPath).parent_path();
  if (!folder.is_absolute()) return std::nullopt;
  for (const char* installed : kInstalledProgramFolders) {
    std::optional<fs::path> prefix = FolderAbove(folder, installed);
    if (prefix) return prefix;
  }
  return std::nullopt;
}

// Where a prefix keeps its system configuration: /usr keeps it in /etc, beside itself (the
// rule GNUInstallDirs applies to the prefix /usr), any other prefix inside itself.
fs::path SysconfFolderOf(const fs::path& prefix) {
  return prefix.filename() == "usr" ? prefix.parent_path() : prefix;
}

}  // namespace

std::string AdministratorRulesFolder(const std::string& programPath) {
  if (const char* own = std::getenv("TOLVAN_SYSCONFDIR"); own != nullptr && *own != '\0')
    return (fs::path(own) / kRulesFolderName).string();
  const fs::path sysconf = kInstalledSysconfDir;
  if (sysconf.is_absolute()) return (sysconf / kRulesFolderName).string();
  if (std::optional<fs::path> prefix = InstallPrefixOf(programPath))
    return (SysconfFolderOf(*prefix) / sysconf / kRulesFolderName).lexically_normal().string();
  return (fs::path(kConfiguredSysconfDir) / kRulesFolderName).string();
}

std::vector<std::string> RuleLinesPlaces(const std::string& programPath) {
  std::vector<std::string> places;
  if (std::string user = ProfileFolder(); !user.empty())
    places.push_back((fs::path(user) / kRuleLinesFileName).string());
  places.push_back((fs::path(programPath).parent_path() / kRuleLinesFileName).string());
  places.push_back((fs::path(AdministratorRulesFolder(programPath)) / kRuleLinesFileName).string());
  return places;
}
