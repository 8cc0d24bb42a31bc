#pragma once
// The compositor's globals the windows are made with, bound by the backend from the registry;
// null where the compositor does not offer one.

struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_decoration_manager_v1;
struct xdg_activation_v1;

struct TWaylandGlobals {
  wl_compositor* Compositor = nullptr;
  wl_subcompositor* Subcompositor = nullptr;
  wl_shm* Shm = nullptr;
  xdg_wm_base* WmBase = nullptr;
  zwlr_layer_shell_v1* LayerShell = nullptr;
  zxdg_decoration_manager_v1* Decorations = nullptr;
  xdg_activation_v1* Activation = nullptr;
};
