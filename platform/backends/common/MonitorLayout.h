#pragma once
// The screen made of monitors: the rectangle that holds them all and the one the user looks
// at. Kept apart from the X calls that list the monitors, so that the choice can be tested
// without a display.

#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Backend.h"

struct TMonitor {
  TRect Bounds;          // in root-window pixels
  bool Primary = false;  // the display server's own primary, when it names one
};

struct TMonitorLayout {
  TScreenSize Size;  // from 0,0 to the farthest right and bottom edge of any monitor
  TRect Primary;
  bool Several = false;
};

// The primary: the one the server marks; without a mark, the one holding 0,0; otherwise the
// first listed. No monitors give an empty layout.
TMonitorLayout LayOutMonitors(const std::vector<TMonitor>& Monitors);
