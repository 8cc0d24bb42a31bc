/*
 * Shifts the announced, non-empty outputs so that their common top-left corner lands at 0,0, and
 * hands them to LayOutMonitors. Places keeps one entry for every given output.
 */
#include "platform/backends/wayland/OutputLayout.h"

#include <algorithm>
#include <limits>

TOutputLayout LayOutOutputs(const std::vector<TOutputPlace>& Outputs) {
  auto shown = [](const TOutputPlace& output) { return output.Announced && !output.Bounds.IsEmpty(); };
  // With no shown output these stay at the maximum and are never used.
  int32_t left = std::numeric_limits<int32_t>::max(), top = std::numeric_limits<int32_t>::max();
  for (const TOutputPlace& output : Outputs)
    if (shown(output)) {
      left = std::min(left, output.Bounds.Left);
      top = std::min(top, output.Bounds.Top);
    }
  TOutputLayout layout;
  std::vector<TMonitor> monitors;
  // The desktop's own 0,0 stays the scene's place when an output holds it.
  int primary = -1;
  for (const TOutputPlace& output : Outputs) {
    if (!shown(output)) {
      layout.Places.push_back({});
      continue;
    }
    // Outputs at -1920,0 and 0,0 give left -1920, so they land at 0,0 and 1920,0.
    TRect place = output.Bounds.Offset(-left, -top);
    // The test uses the desktop bounds, and the first output holding 0,0 wins; if none holds it,
    // no monitor is marked here.
    if (primary < 0 && output.Bounds.Contains(0, 0)) primary = int(monitors.size());
    layout.Places.push_back(place);
    monitors.push_back({place, false});
  }
  if (primary >= 0) monitors[size_t(primary)].Primary = true;
  layout.Monitors = LayOutMonitors(monitors);
  return layout;
}
