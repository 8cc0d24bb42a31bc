/*
 * Builds the backend registered as "wayland". It fills in the desktop's facts from the
 * environment, the compositor probe and DisplayUse, then lets ChooseBackend name the backend; any
 * name other than "wayland" is created through the registry.
 */
#include "platform/backends/DesktopChoice.h"

#include <memory>

#include "platform/backends/BackendChoice.h"
#include "platform/backends/wayland/WaylandBackend.h"

namespace {

std::unique_ptr<TBackend> MakeDesktopBackend() {
  TDesktop desktop = DesktopFromEnvironment();
  desktop.LayerShell = TWaylandBackend::CompositorOffersLayerShell();
  desktop.FullScreen = DisplayUse() == TDisplayUse::FullScreen;
  std::string choice = ChooseBackend(desktop);
  // "wayland" is this very registration: the backend itself is made here, not looked up.
  if (choice == "wayland") return std::make_unique<TWaylandBackend>();
  return CreateBackend(choice);
}

}  // namespace

void RegisterWaylandDesktop() { RegisterBackend("wayland", MakeDesktopBackend); }

void RegisterWaylandDesktopWhenNamed() {
  // The environment is read again here; when WAYLAND_DISPLAY is unset, nothing is registered.
  if (DesktopFromEnvironment().WaylandDisplay) RegisterWaylandDesktop();
}
