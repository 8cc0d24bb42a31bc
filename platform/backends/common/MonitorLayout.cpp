/*
 * Works out the screen size as the far right and bottom edges of all monitors measured from 0,0.
 * The primary is the monitor the server marks, else the one holding 0,0, else the first.
 */
#include "platform/backends/common/MonitorLayout.h"

#include <algorithm>

TMonitorLayout LayOutMonitors(const std::vector<TMonitor>& Monitors) {
  TMonitorLayout layout;
  if (Monitors.empty()) return layout;
  for (const TMonitor& monitor : Monitors) {
    // Only right and bottom edges count: a lone monitor at 1920,0 to 3840,1080 gives 3840 by 1080.
    layout.Size.Width = std::max(layout.Size.Width, monitor.Bounds.Right);
    layout.Size.Height = std::max(layout.Size.Height, monitor.Bounds.Bottom);
  }
  auto marked = std::find_if(Monitors.begin(), Monitors.end(), [](const TMonitor& m) { return m.Primary; });
  auto atOrigin = std::find_if(Monitors.begin(), Monitors.end(),
                               [](const TMonitor& m) { return m.Bounds.Contains(0, 0); });
  auto primary = marked != Monitors.end() ? marked : atOrigin != Monitors.end() ? atOrigin : Monitors.begin();
  layout.Primary = primary->Bounds;
  layout.Several = Monitors.size() > 1;
  return layout;
}
