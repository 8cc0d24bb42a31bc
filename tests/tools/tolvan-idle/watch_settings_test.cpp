/*
 * Runs ParseWatchSettings on a table of IdleMinutes and IdleWatch strings, checking the idle time,
 * whether watching stays on, and whether it complains.
 */
#include "tools/tolvan-idle/WatchSettings.h"

#include <gtest/gtest.h>

TEST(WatchSettings, ReadsIdleMinutesAndIdleWatchAndComplainsOfBadValues) {
  struct Case {
    const char* Minutes;
    const char* Watch;
    // Empty when no idle time is expected: " 1440 " is kept despite its spaces, while 0, 1441, 2.5
    // and ten give none and a complaint.
    std::optional<int> IdleMinutes;
    bool Watching;
    bool Complains;
  } cases[] = {
      {"", "", std::nullopt, true, false},
      {"5", "", 5, true, false},
      {" 1440 ", "1", 1440, true, false},
      {"0", "", std::nullopt, true, true},
      {"1441", "", std::nullopt, true, true},
      {"2.5", "", std::nullopt, true, true},
      {"ten", "", std::nullopt, true, true},
      {"", "0", std::nullopt, false, false},
      {"", "no", std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("IdleMinutes=") + c.Minutes + " IdleWatch=" + c.Watch);
    TWatchSettings settings = ParseWatchSettings(c.Minutes, c.Watch);
    if (c.IdleMinutes)
      EXPECT_EQ(settings.IdleTime, std::chrono::minutes(*c.IdleMinutes));
    else
      EXPECT_FALSE(settings.IdleTime);
    EXPECT_EQ(settings.Watch, c.Watching);
    // Only whether complaints exist is checked, not their wording.
    EXPECT_EQ(!settings.Complaints.empty(), c.Complains) << settings.Complaints;
  }
}
