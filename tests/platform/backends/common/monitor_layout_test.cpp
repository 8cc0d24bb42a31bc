/*
 * Checks LayOutMonitors. The size reaches the furthest right and bottom edges of all monitors. The
 * primary is the marked monitor, else the one holding 0,0, else the first listed. An empty list
 * gives a zero size and an empty primary. Several is true only for more than one monitor.
 */
#include "platform/backends/common/MonitorLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TLayoutCase {
  const char* Name;
  std::vector<TMonitor> Monitors;
  int32_t Width, Height;
  TRect Primary;
};

TEST(MonitorLayoutTest, SpansEveryMonitorAndPicksThePrimary) {
  const TLayoutCase cases[] = {
      {"one", {{{0, 0, 1920, 1080}, false}}, 1920, 1080, {0, 0, 1920, 1080}},
      {"the marked one wins over the origin",
       {{{0, 0, 1920, 1080}, false}, {{1920, 0, 2944, 768}, true}}, 2944, 1080, {1920, 0, 2944, 768}},
      {"unmarked: the one holding 0,0, though listed second",
       {{{1024, 0, 2944, 1080}, false}, {{0, 0, 1024, 768}, false}}, 2944, 1080, {0, 0, 1024, 768}},
      {"unmarked and none at 0,0: the first listed",
       {{{0, 312, 1024, 1080}, false}, {{1024, 0, 2944, 1080}, false}}, 2944, 1080, {0, 312, 1024, 1080}},
      {"nothing", {}, 0, 0, {}},
  };
  for (const TLayoutCase& c : cases) {
    TMonitorLayout layout = LayOutMonitors(c.Monitors);
    EXPECT_EQ(layout.Size.Width, c.Width) << c.Name;
    EXPECT_EQ(layout.Size.Height, c.Height) << c.Name;
    EXPECT_EQ(layout.Primary, c.Primary) << c.Name;
    // Several follows the count alone, so the one-monitor and empty cases both expect false.
    EXPECT_EQ(layout.Several, c.Monitors.size() > 1) << c.Name;
  }
}

}  // namespace
