#pragma once
// The monitors as the X server lists them, read over a connection of our own: RandR's
// monitors, or Xinerama's heads where RandR has none to give (an X server running a Xinerama
// layout turns RandR off). SDL names only one display per Xinerama layout and does not say
// which RandR monitor is the primary, so it is asked neither.

#include <vector>

#include "platform/backends/common/MonitorLayout.h"

// Empty when the display cannot be opened, has neither extension, or the program is built
// without Xlib. Xinerama's head 0 comes marked as the primary.
std::vector<TMonitor> ReadX11Monitors();
