#pragma once
// The backend a Wayland desktop gets, registered under "wayland": what ChooseBackend says for
// this compositor and what the program shows (DisplayUse): the Wayland backend, or the X11
// path through XWayland for the dialogs on a compositor without the layer-shell. Forced with
// TOLVAN_BACKEND=wayland it is the Wayland backend, or its error when the compositor lacks
// something. Lives above the backends, beside the generated list, since it picks between
// them.

// Registers it only when WAYLAND_DISPLAY is set: called before the other backends, it makes
// it the preferred one on a Wayland desktop.
void RegisterWaylandDesktopWhenNamed();
// Registers it in any case, where the list wants it last.
void RegisterWaylandDesktop();
