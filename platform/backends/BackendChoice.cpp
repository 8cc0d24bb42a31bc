/*
 * Picks the backend name from the facts about the desktop, which DesktopFromEnvironment reads from
 * the environment; a forced name wins over everything else.
 */
#include "platform/backends/BackendChoice.h"

#include <cstdlib>

std::string ChooseBackend(const TDesktop& Desktop) {
  if (!Desktop.Forced.empty()) return Desktop.Forced;
  if (!Desktop.WaylandDisplay) return "sdl";
  if (Desktop.LayerShell || Desktop.FullScreen) return "wayland";
  // On a compositor without the layer-shell, the dialogs go to sdl when DISPLAY is set and stay on
  // Wayland otherwise.
  return Desktop.X11Display ? "sdl" : "wayland";
}

TDesktop DesktopFromEnvironment() {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
  };
  TDesktop desktop;
  desktop.WaylandDisplay = named("WAYLAND_DISPLAY");
  desktop.X11Display = named("DISPLAY");
  if (named("TOLVAN_BACKEND")) desktop.Forced = std::getenv("TOLVAN_BACKEND");
  return desktop;
}
