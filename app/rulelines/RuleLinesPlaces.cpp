#include "app/rulelines/RuleLinesPlaces.h"

#include <filesystem>
#include <system_error>

namespace {

std::string& FixedRuleLinesFile() {
  static std::string path;
  return path;
}

bool IsRegularFile(const std::string& path) {
  // Our paths are UTF-8 on every system; a plain std::string would be read in Windows' ANSI
  // code page there.
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(std::u8string(path.begin(), path.end()), error);
}

}  // namespace

std::string FindRuleLinesFile(const std::string& programPath) {
  for (const std::string& place : RuleLinesPlaces(programPath)) {
    if (IsRegularFile(place)) return place;
  }
  return {};
}

void UseRuleLinesFile(std::string path) { FixedRuleLinesFile() = std::move(path); }

std::string RuleLinesFileFor(const std::string& programPath) {
  const std::string& fixed = FixedRuleLinesFile();
  return fixed.empty() ? FindRuleLinesFile(programPath) : fixed;
}
