#pragma once
// Idleness on a Wayland compositor: ext-idle-notify-v1 (sway 1.8+, KWin 5.27, Hyprland, river,
// labwc), else KDE's older org_kde_kwin_idle (sway 1.7, older KWin). The compositor leaves out
// the time an idle inhibitor (a playing video's surface) covers.

#include <memory>
#include <string>

#include "tools/tolvan-idle/IdleSource.h"

// Null when WAYLAND_DISPLAY names no compositor or it offers neither protocol (why in *reason).
std::unique_ptr<TIdleSource> OpenWaylandIdleSource(std::string* reason);
