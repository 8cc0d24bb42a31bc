#pragma once
// Which backend shows the program on this desktop. Kept apart from the connection that finds
// out whether the compositor offers the layer-shell, so that the choice is tested alone; the
// registration that acts on it is DesktopChoice.h. No backend chooses or makes another.
//
// A Wayland desktop that offers the layer-shell (sway, Hyprland, river, KDE Plasma) gets the
// Wayland backend. One that does not (GNOME) lets no program above its windows, but lets one
// fill each output with a full-screen window: the saver takes the Wayland backend there too,
// XWayland or not, since an X11 window through XWayland is no better placed and needs DISPLAY
// passed along. The dialogs go through XWayland when DISPLAY is set: GNOME frames X11 windows
// and not Wayland ones. Without XWayland they are Wayland windows that draw a plain frame of
// their own. TOLVAN_BACKEND overrides all of this.

#include <string>

struct TDesktop {
  bool WaylandDisplay = false;  // WAYLAND_DISPLAY is set
  bool LayerShell = false;      // the Wayland compositor offers zwlr_layer_shell_v1
  bool X11Display = false;      // DISPLAY is set
  std::string Forced;           // TOLVAN_BACKEND, "" when unset
  bool FullScreen = false;      // the program shows the saver, not the dialogs
};

// "wayland", "sdl" or the forced name.
std::string ChooseBackend(const TDesktop& Desktop);

// The environment's part of the desktop (everything but LayerShell and FullScreen).
TDesktop DesktopFromEnvironment();
