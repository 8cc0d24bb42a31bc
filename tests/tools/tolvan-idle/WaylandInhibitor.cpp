// The Wayland half of idle_test_client: a small window with an idle inhibitor on its surface,
// as a video player shows one while it plays.

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Filled in by Global during the first roundtrip. A null pointer means the compositor did not
// advertise that interface.
struct TGlobals {
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  xdg_wm_base* Shell = nullptr;
  zwp_idle_inhibit_manager_v1* Inhibitors = nullptr;
  bool Configured = false;
};

// A later advertisement of the same interface replaces the earlier binding.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* g = static_cast<TGlobals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    g->Compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    g->Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    g->Shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
    g->Inhibitors = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Global, GlobalRemove};

// Answers the shell's ping, so the compositor can tell the client is still responding.
void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShell{Ping};

// xdg-shell requires acknowledging a configure before a buffer is attached. The flag ends the wait
// loop below.
void Configure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<TGlobals*>(data)->Configured = true;
}
const xdg_surface_listener kSurface{Configure};

}  // namespace

int HoldWaylandInhibitor() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  TGlobals g;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &g);
  // The roundtrip returns after the compositor has announced its globals, so the null checks below
  // are final.
  wl_display_roundtrip(display);
  if (!g.Compositor || !g.Shm || !g.Shell || !g.Inhibitors) return 1;
  xdg_wm_base_add_listener(g.Shell, &kShell, nullptr);
  wl_surface* surface = wl_compositor_create_surface(g.Compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(g.Shell, surface);
  xdg_surface_add_listener(xdgSurface, &kSurface, &g);
  xdg_toplevel_set_title(xdg_surface_get_toplevel(xdgSurface), "player");
  // A commit with no buffer asks the compositor for the first configure.
  wl_surface_commit(surface);
  // Ends on configure or when dispatch returns -1 (for example, a lost connection). In the second
  // case it carries on unconfigured.
  while (!g.Configured && wl_display_dispatch(display) >= 0) {
  }
  // 64 px at 4 bytes per XRGB pixel gives a stride of 256 and a pool of 16384 bytes. ftruncate
  // zero-fills the memfd, so the pixels are black.
  constexpr int kSize = 64, kStride = kSize * 4;
  int fd = memfd_create("player", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, kStride * kSize) != 0) return 1;
  wl_shm_pool* pool = wl_shm_create_pool(g.Shm, fd, kStride * kSize);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, kStride, WL_SHM_FORMAT_XRGB8888);
  wl_surface_attach(surface, buffer, 0, 0);
  // The inhibitor is never destroyed, so it lasts until the process or the connection ends. Like
  // the buffer, it applies with the commit that follows.
  zwp_idle_inhibit_manager_v1_create_inhibitor(g.Inhibitors, surface);
  wl_surface_commit(surface);
  // The roundtrip makes sure the compositor has handled the commit before "ready" tells the caller
  // the inhibitor is in place.
  wl_display_roundtrip(display);
  std::puts("ready");
  std::fflush(stdout);
  // Keeps the window and inhibitor alive until the connection fails.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
