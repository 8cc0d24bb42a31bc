#pragma once
// The watcher's settings in the saver's control.ini, [ScreenSaver.Tolvan]:
//   IdleMinutes=N  the idle time, 1 to 1440 minutes (missing or empty: the desktop's)
//   IdleWatch=0    the watcher starts nothing (missing, empty or 1: it does)
// Read afresh at every idle period, so a change applies from the next one.

#include <chrono>
#include <optional>
#include <string>

struct TWatchSettings {
  bool Watch = true;
  std::optional<std::chrono::seconds> IdleTime;
  // One line per value that could not be used, for stderr; empty when all were fine.
  std::string Complaints;
};

// The text of the two values as read ("" for missing), for tests of the rules.
TWatchSettings ParseWatchSettings(const std::string& idleMinutes, const std::string& idleWatch);
// From control.ini in the profile folder.
TWatchSettings ReadWatchSettings();
