#pragma once
// The backend a Wayland desktop gets, registered under "wayland": the Wayland backend when
// the compositor offers the layer-shell, otherwise what ChooseBackend says (the X11 path
// through XWayland, or an error that says why there is no way to show a saver). Forced with
// TOLVAN_BACKEND=wayland it is the Wayland backend, or its error when the compositor lacks
// something. Lives above the backends, beside the generated list, since it picks between
// them.

// Registers it only when WAYLAND_DISPLAY is set: called before the other backends, it makes
// it the preferred one on a Wayland desktop.
void RegisterWaylandDesktopWhenNamed();
// Registers it in any case, where the list wants it last.
void RegisterWaylandDesktop();
