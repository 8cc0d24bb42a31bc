// The Wayland half of idle_test_client: small clients of a compositor as a user's programs
// show them, each holding what it took until it ends.
//   HoldWaylandInhibitor  a window with an idle inhibitor on its surface, as a video player's
//   HoldWaylandFocus      a window that has the focus: it prints "activated" and "deactivated"
//                         as the compositor moves the focus to it and away, "keyboard" and
//                         "left" as the keyboard comes and goes, "key N" (evdev code) for
//                         each key pressed; ready once it has the focus and a key was typed
//                         into it, as in a window in use

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

struct TGlobals {
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  wl_seat* Seat = nullptr;
  xdg_wm_base* Shell = nullptr;
  zwp_idle_inhibit_manager_v1* Inhibitors = nullptr;
  wl_keyboard* Keyboard = nullptr;
  bool Configured = false;
  bool Activated = false;
  bool Typed = false;
  int32_t Width = 64, Height = 64;
};

template <class T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* g = static_cast<TGlobals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    g->Compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, 4);
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    g->Shm = Bind<wl_shm>(registry, name, wl_shm_interface, 1);
  else if (std::strcmp(interface, wl_seat_interface.name) == 0 && g->Seat == nullptr)
    g->Seat = Bind<wl_seat>(registry, name, wl_seat_interface, 1);
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    g->Shell = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, 1);
  else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
    g->Inhibitors = Bind<zwp_idle_inhibit_manager_v1>(registry, name, zwp_idle_inhibit_manager_v1_interface, 1);
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Global, GlobalRemove};

void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShell{Ping};

void Configure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<TGlobals*>(data)->Configured = true;
}
const xdg_surface_listener kSurface{Configure};

void Say(const char* format, unsigned value = 0) {
  std::printf(format, value);
  std::putchar('\n');
  std::fflush(stdout);
}

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t, int32_t, wl_array* states) {
  auto* g = static_cast<TGlobals*>(data);
  bool activated = false;
  for (auto* state = static_cast<uint32_t*>(states->data);
       reinterpret_cast<char*>(state) < static_cast<char*>(states->data) + states->size; ++state)
    activated = activated || *state == XDG_TOPLEVEL_STATE_ACTIVATED;
  if (activated != g->Activated) Say(activated ? "activated" : "deactivated");
  g->Activated = activated;
}
void ToplevelClose(void*, xdg_toplevel*) {}
const xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr, nullptr};

void KeyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { Say("keyboard"); }
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) { Say("left"); }
void KeyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
  static_cast<TGlobals*>(data)->Typed = true;
  Say("key %u", key);
}
void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
const wl_keyboard_listener kKeyboard{KeyboardKeymap, KeyboardEnter, KeyboardLeave, KeyboardKey, KeyboardModifiers,
                                     nullptr};

// A headless compositor's seat gains its keyboard when one is plugged (a remote desktop's,
// a virtual one): bound whenever it comes.
void SeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
  auto* g = static_cast<TGlobals*>(data);
  bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && g->Keyboard == nullptr) {
    g->Keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(g->Keyboard, &kKeyboard, g);
  } else if (!keyboard && g->Keyboard != nullptr) {
    wl_keyboard_destroy(g->Keyboard);
    g->Keyboard = nullptr;
  }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat{SeatCapabilities, SeatName};

wl_display* Connect(TGlobals& g) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &g);
  wl_display_roundtrip(display);
  if (!g.Compositor || !g.Shm) return nullptr;
  if (g.Shell) xdg_wm_base_add_listener(g.Shell, &kShell, nullptr);
  return display;
}

wl_surface* ShowWindow(wl_display* display, TGlobals& g, const char* title) {
  wl_surface* surface = wl_compositor_create_surface(g.Compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(g.Shell, surface);
  xdg_surface_add_listener(xdgSurface, &kSurface, &g);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevel, &g);
  xdg_toplevel_set_title(toplevel, title);
  wl_surface_commit(surface);
  while (!g.Configured && wl_display_dispatch(display) >= 0) {
  }
  return surface;
}

// Black pixels of the size the surface was given, attached (committed by the caller).
bool Fill(TGlobals& g, wl_surface* surface, const char* name) {
  int32_t stride = g.Width * 4, bytes = stride * g.Height;
  int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, bytes) != 0) return false;
  wl_shm_pool* pool = wl_shm_create_pool(g.Shm, fd, bytes);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, g.Width, g.Height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, g.Width, g.Height);
  return true;
}

int ServeForever(wl_display* display) {
  wl_display_roundtrip(display);
  Say("ready");
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}

}  // namespace

int HoldWaylandInhibitor() {
  TGlobals g;
  wl_display* display = Connect(g);
  if (display == nullptr || !g.Shell || !g.Inhibitors) return 1;
  wl_surface* surface = ShowWindow(display, g, "player");
  if (!Fill(g, surface, "player")) return 1;
  zwp_idle_inhibit_manager_v1_create_inhibitor(g.Inhibitors, surface);
  wl_surface_commit(surface);
  return ServeForever(display);
}

int HoldWaylandFocus() {
  TGlobals g;
  wl_display* display = Connect(g);
  if (display == nullptr || !g.Shell || !g.Seat) return 1;
  wl_seat_add_listener(g.Seat, &kSeat, &g);
  wl_surface* surface = ShowWindow(display, g, "editor");
  if (!Fill(g, surface, "editor")) return 1;
  wl_surface_commit(surface);
  while (!(g.Activated && g.Typed) && wl_display_dispatch(display) >= 0) {
  }
  return ServeForever(display);
}
