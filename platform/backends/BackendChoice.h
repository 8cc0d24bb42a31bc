#pragma once
// Which backend shows the program on this desktop. Kept apart from the connection that finds
// out whether the compositor offers the layer-shell, so that the choice is tested alone; the
// registration that acts on it is DesktopChoice.h. No backend chooses or makes another.
//
// A Wayland desktop that offers the layer-shell (sway, Hyprland, river, KDE Plasma) gets the
// Wayland backend. One that does not (GNOME) lets no program cover the screen above its
// windows; the X11 path through XWayland is the way left when DISPLAY is set, and without it
// there is none. TOLVAN_BACKEND overrides all of this.

#include <string>

struct TDesktop {
  bool WaylandDisplay = false;  // WAYLAND_DISPLAY is set
  bool LayerShell = false;      // the Wayland compositor offers zwlr_layer_shell_v1
  bool X11Display = false;      // DISPLAY is set
  std::string Forced;           // TOLVAN_BACKEND, "" when unset
};

// "wayland", "sdl", the forced name, or "" when this desktop offers no way to show a saver.
std::string ChooseBackend(const TDesktop& Desktop);

// The environment's part of the desktop (everything but LayerShell).
TDesktop DesktopFromEnvironment();

// The line's reason when ChooseBackend finds nothing.
inline constexpr const char* kNoWayToShowASaver =
    "this desktop offers no way to show a screen saver: its Wayland compositor has no "
    "layer-shell (GNOME has none) and there is no X display (DISPLAY) to use instead";
