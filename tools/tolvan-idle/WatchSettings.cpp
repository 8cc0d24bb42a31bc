/*
 * Turns the raw text of IdleMinutes and IdleWatch into TWatchSettings. Blanks and tabs are trimmed
 * first. A rejected value adds one complaint line and keeps its default. ReadWatchSettings only
 * reads the file and passes both strings to ParseWatchSettings.
 */
#include "tools/tolvan-idle/WatchSettings.h"

#include <charconv>

#include "platform/system/IniFiles.h"

namespace {

constexpr const char* kFile = "control.ini";
constexpr const char* kSection = "ScreenSaver.Tolvan";
constexpr int kMostMinutes = 24 * 60;

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Example: "  15\t" gives first 2 and last 3, so substr(2, 2) is "15".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text. "15m" stops at 'm', and "+5" or a value too large for
  // int also fail, so each gives nullopt.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

TWatchSettings ParseWatchSettings(const std::string& idleMinutes, const std::string& idleWatch) {
  TWatchSettings settings;
  std::string minutes = Trimmed(idleMinutes), watch = Trimmed(idleWatch);
  if (!minutes.empty()) {
    std::optional<int> value = WholeNumber(minutes);
    // 1 and 1440 are accepted. 0 and 1441 are rejected and leave IdleTime empty.
    if (value && *value >= 1 && *value <= kMostMinutes)
      settings.IdleTime = std::chrono::minutes(*value);
    else
      settings.Complaints += "IdleMinutes=" + minutes + " in control.ini is not a whole number of minutes from 1 to " +
                             std::to_string(kMostMinutes) + "; using the desktop's idle time\n";
  }
  // Only the exact text "0" turns watching off. "00" or "no" complains and keeps Watch true.
  if (watch == "0")
    settings.Watch = false;
  else if (!watch.empty() && watch != "1")
    settings.Complaints += "IdleWatch=" + watch + " in control.ini is neither 0 nor 1; watching\n";
  return settings;
}

TWatchSettings ReadWatchSettings() {
  TIniFile file(kFile);
  return ParseWatchSettings(file.ReadString(kSection, "IdleMinutes", ""), file.ReadString(kSection, "IdleWatch", ""));
}
