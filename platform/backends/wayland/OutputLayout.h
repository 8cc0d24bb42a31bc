#pragma once
// The compositor's outputs as the program's screen. Wayland places outputs anywhere in its
// desktop, left of or above 0,0 too; the program's screen starts at 0,0 like X's root
// window, so the desktop is moved until its top-left output corner is there. The rest is
// the monitor layout X uses: the scene goes on the output at the desktop's 0,0, else the
// first announced, and the others show the marble.

#include <vector>

#include "platform/backends/common/MonitorLayout.h"
#include "platform/core/Types.h"

struct TOutputPlace {
  TRect Bounds;            // in the compositor's desktop
  bool Announced = false;  // its description is complete (wl_output.done)
};

struct TOutputLayout {
  TMonitorLayout Monitors;
  // Each output's rectangle on the program's screen, in the order given; empty for one that
  // is not announced yet.
  std::vector<TRect> Places;
};

TOutputLayout LayOutOutputs(const std::vector<TOutputPlace>& Outputs);
