#include "platform/backends/wayland/WaylandBackend.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/common/QuitSignals.h"
#include "platform/backends/wayland/OutputLayout.h"
#include "platform/backends/wayland/ShmSlots.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The longest single sleep; a longer wait is made of several.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;

std::string WaylandDisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

void OnPing(void*, xdg_wm_base* Base, uint32_t Serial) { xdg_wm_base_pong(Base, Serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// The one question asked of a compositor before choosing: is the layer-shell there.
void OnProbeGlobal(void* Data, wl_registry*, uint32_t, const char* Interface, uint32_t) {
  if (std::strcmp(Interface, zwlr_layer_shell_v1_interface.name) == 0) *static_cast<bool*>(Data) = true;
}
void OnProbeGlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

bool TWaylandBackend::CompositorOffersLayerShell() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener listener = {OnProbeGlobal, OnProbeGlobalRemove};
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

TWaylandBackend::TWaylandBackend() {
  DisplayName_ = WaylandDisplayName();
  Display_ = wl_display_connect(nullptr);
  if (Display_ == nullptr)
    throw Exception("cannot open a display: no Wayland compositor at " + DisplayName_);
  WakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  Xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  Registry_ = wl_display_get_registry(Display_);
  static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(Registry_, &listener, this);
  // The globals, then what the outputs and the seat announce about themselves.
  Roundtrip();
  Roundtrip();
  std::string missing;
  if (Compositor_ == nullptr) missing = "wl_compositor 4";
  else if (Shm_ == nullptr) missing = "wl_shm";
  else if (Subcompositor_ == nullptr) missing = "wl_subcompositor";
  else if (WmBase_ == nullptr) missing = "xdg_wm_base";
  if (!missing.empty()) {
    Release();
    throw Exception("cannot open a display: the Wayland compositor at " + DisplayName_ + " offers no " + missing);
  }
  OutputsChanged();
  // The token is this process's alone: a program the saver started must not use it again.
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); token != nullptr && *token != '\0') {
    ActivationToken_ = token;
    unsetenv("XDG_ACTIVATION_TOKEN");
  }
  Signals_ = std::make_unique<TQuitSignals>([this] {
    QuitAsked_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(WakeFd_, &one, sizeof one);
  });
}

TWaylandBackend::~TWaylandBackend() { Release(); }

void TWaylandBackend::Release() {
  Signals_.reset();
  while (!Windows_.Empty()) DestroyWindow(Windows_.begin()->first);
  if (KeyState_ != nullptr) xkb_state_unref(KeyState_);
  if (Keymap_ != nullptr) xkb_keymap_unref(Keymap_);
  if (Xkb_ != nullptr) xkb_context_unref(Xkb_);
  KeyState_ = nullptr;
  Keymap_ = nullptr;
  Xkb_ = nullptr;
  if (Keyboard_ != nullptr) wl_keyboard_destroy(Keyboard_);
  if (Pointer_ != nullptr) wl_pointer_destroy(Pointer_);
  if (Seat_ != nullptr) wl_seat_destroy(Seat_);
  for (TOutput& output : Outputs_) {
    if (output.Place != nullptr) zxdg_output_v1_destroy(output.Place);
    wl_output_destroy(output.Output);
  }
  if (OutputPlaces_ != nullptr) zxdg_output_manager_v1_destroy(OutputPlaces_);
  OutputPlaces_ = nullptr;
  if (LayerShell_ != nullptr) zwlr_layer_shell_v1_destroy(LayerShell_);
  if (Decorations_ != nullptr) zxdg_decoration_manager_v1_destroy(Decorations_);
  if (Activation_ != nullptr) xdg_activation_v1_destroy(Activation_);
  Decorations_ = nullptr;
  Activation_ = nullptr;
  if (WmBase_ != nullptr) xdg_wm_base_destroy(WmBase_);
  if (Shm_ != nullptr) wl_shm_destroy(Shm_);
  if (Subcompositor_ != nullptr) wl_subcompositor_destroy(Subcompositor_);
  Subcompositor_ = nullptr;
  if (Compositor_ != nullptr) wl_compositor_destroy(Compositor_);
  if (Registry_ != nullptr) wl_registry_destroy(Registry_);
  Keyboard_ = nullptr;
  Pointer_ = nullptr;
  Seat_ = nullptr;
  Outputs_.clear();
  LayerShell_ = nullptr;
  WmBase_ = nullptr;
  Shm_ = nullptr;
  Compositor_ = nullptr;
  Registry_ = nullptr;
  if (Display_ != nullptr) {
    wl_display_flush(Display_);
    wl_display_disconnect(Display_);
    Display_ = nullptr;
  }
  if (WakeFd_ >= 0) close(WakeFd_);
  WakeFd_ = -1;
}

void TWaylandBackend::OnGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface,
                               uint32_t Version) {
  auto* self = static_cast<TWaylandBackend*>(Data);
  auto is = [Interface](const wl_interface& interface) { return std::strcmp(Interface, interface.name) == 0; };
  if (is(wl_compositor_interface) && Version >= 4) {
    self->Compositor_ = static_cast<wl_compositor*>(wl_registry_bind(Registry, Name, &wl_compositor_interface, 4));
  } else if (is(wl_subcompositor_interface)) {
    self->Subcompositor_ =
        static_cast<wl_subcompositor*>(wl_registry_bind(Registry, Name, &wl_subcompositor_interface, 1));
  } else if (is(wl_shm_interface)) {
    self->Shm_ = static_cast<wl_shm*>(wl_registry_bind(Registry, Name, &wl_shm_interface, 1));
  } else if (is(wl_seat_interface) && self->Seat_ == nullptr) {
    self->Seat_ = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, std::min(Version, 5u)));
    self->SetUpInputListeners();
  } else if (is(wl_output_interface)) {
    self->AddOutput(Name, Version);
  } else if (is(xdg_wm_base_interface)) {
    self->WmBase_ = static_cast<xdg_wm_base*>(wl_registry_bind(Registry, Name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(self->WmBase_, &kWmBaseListener, nullptr);
  } else if (is(zxdg_output_manager_v1_interface)) {
    self->OutputPlaces_ = static_cast<zxdg_output_manager_v1*>(
        wl_registry_bind(Registry, Name, &zxdg_output_manager_v1_interface, std::min(Version, 2u)));
    for (TOutput& output : self->Outputs_) self->WatchPlace(output);
  } else if (is(zwlr_layer_shell_v1_interface)) {
    self->LayerShell_ =
        static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(Registry, Name, &zwlr_layer_shell_v1_interface, 1));
  } else if (is(zxdg_decoration_manager_v1_interface)) {
    self->Decorations_ = static_cast<zxdg_decoration_manager_v1*>(
        wl_registry_bind(Registry, Name, &zxdg_decoration_manager_v1_interface, 1));
  } else if (is(xdg_activation_v1_interface)) {
    self->Activation_ =
        static_cast<xdg_activation_v1*>(wl_registry_bind(Registry, Name, &xdg_activation_v1_interface, 1));
  }
}

void TWaylandBackend::OnGlobalRemove(void* Data, wl_registry*, uint32_t Name) {
  auto* self = static_cast<TWaylandBackend*>(Data);
  auto it = std::find_if(self->Outputs_.begin(), self->Outputs_.end(),
                         [Name](const TOutput& output) { return output.Name == Name; });
  if (it == self->Outputs_.end()) return;
  if (it->Place != nullptr) zxdg_output_v1_destroy(it->Place);
  wl_output_destroy(it->Output);
  self->Outputs_.erase(it);
  self->OutputsChanged();
}

void TWaylandBackend::AddOutput(uint32_t Name, uint32_t Version) {
  TOutput output;
  output.Name = Name;
  output.Output = static_cast<wl_output*>(wl_registry_bind(Registry_, Name, &wl_output_interface, std::min(Version, 2u)));
  Outputs_.push_back(output);
  // wl_output gives the size; the place comes from xdg-output where there is one.
  struct TOutputListener {
    static void Geometry(void* Data, wl_output* Output, int32_t X, int32_t Y, int32_t, int32_t, int32_t, const char*,
                         const char*, int32_t) {
      TOutput* o = static_cast<TWaylandBackend*>(Data)->OutputOf(Output);
      if (o != nullptr && o->Place == nullptr) o->PendingBounds = o->PendingBounds.Offset(X - o->PendingBounds.Left,
                                                                                          Y - o->PendingBounds.Top);
    }
    static void Mode(void* Data, wl_output* Output, uint32_t Flags, int32_t Width, int32_t Height, int32_t) {
      TOutput* o = static_cast<TWaylandBackend*>(Data)->OutputOf(Output);
      if (o == nullptr || (Flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
      o->PendingBounds = TRect{o->PendingBounds.Left, o->PendingBounds.Top, o->PendingBounds.Left + Width,
                               o->PendingBounds.Top + Height};
    }
    static void Done(void* Data, wl_output* Output) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      if (TOutput* o = self->OutputOf(Output)) {
        o->Bounds = o->PendingBounds;
        o->Done = true;
      }
      self->OutputsChanged();
    }
    static void Scale(void*, wl_output*, int32_t) {}
  };
  // Bound at version 2 at most: the events of later versions never come.
  static const wl_output_listener listener = {.geometry = TOutputListener::Geometry,
                                              .mode = TOutputListener::Mode,
                                              .done = TOutputListener::Done,
                                              .scale = TOutputListener::Scale,
                                              .name = nullptr,
                                              .description = nullptr};
  wl_output_add_listener(Outputs_.back().Output, &listener, this);
  WatchPlace(Outputs_.back());
}

void TWaylandBackend::WatchPlace(TOutput& Output) {
  if (OutputPlaces_ == nullptr || Output.Place != nullptr) return;
  struct TPlaceListener {
    static void Position(void* Data, zxdg_output_v1* Place, int32_t X, int32_t Y) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      for (TOutput& o : self->Outputs_)
        if (o.Place == Place) o.PendingBounds = o.PendingBounds.Offset(X - o.PendingBounds.Left, Y - o.PendingBounds.Top);
    }
    static void Size(void*, zxdg_output_v1*, int32_t, int32_t) {}
    // Version 2 ends each announcement here as well as with wl_output's done.
    static void Done(void* Data, zxdg_output_v1* Place) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      for (TOutput& o : self->Outputs_)
        if (o.Place == Place && o.Done) {
          o.Bounds = o.PendingBounds;
          self->OutputsChanged();
        }
    }
    static void Name(void*, zxdg_output_v1*, const char*) {}
    static void Description(void*, zxdg_output_v1*, const char*) {}
  };
  static const zxdg_output_v1_listener listener = {TPlaceListener::Position, TPlaceListener::Size,
                                                   TPlaceListener::Done, TPlaceListener::Name,
                                                   TPlaceListener::Description};
  Output.Place = zxdg_output_manager_v1_get_xdg_output(OutputPlaces_, Output.Output);
  zxdg_output_v1_add_listener(Output.Place, &listener, this);
}

TWaylandBackend::TOutput* TWaylandBackend::OutputOf(wl_output* Output) {
  for (TOutput& output : Outputs_)
    if (output.Output == Output) return &output;
  return nullptr;
}

// The outputs as monitors (see OutputLayout.h). A change reaches the window layer as
// DisplayChange, which lays the saver out again; the saver's window follows in UpdateWindow.
void TWaylandBackend::OutputsChanged() {
  std::vector<TOutputPlace> places;
  for (const TOutput& output : Outputs_) places.push_back({output.Bounds, output.Done});
  TOutputLayout layout = LayOutOutputs(places);
  bool changed = layout.Places != Places_;
  Layout_ = layout.Monitors;
  Places_ = layout.Places;
  if (!changed) return;
  // A covering window's surfaces are per output: they are made again for the new set, and
  // the windows shown over them with them.
  std::vector<TWindow*> shown;
  for (auto& [handle, window] : Windows_)
    if (window.Kind != TKind::Toplevel && !window.Surfaces.empty()) shown.push_back(&window);
  std::stable_partition(shown.begin(), shown.end(), [](const TWindow* w) { return w->Kind == TKind::Cover; });
  for (TWindow* window : shown) Hide(*window);
  for (TWindow* window : shown) Show(*window);
  TInputEvent event;
  event.Kind = TInputKind::DisplayChange;
  Push(event);
}

void TWaylandBackend::Roundtrip() {
  if (wl_display_roundtrip(Display_) < 0) ConnectionLost();
}

void TWaylandBackend::Flush() {
  while (wl_display_flush(Display_) < 0) {
    if (errno != EAGAIN) ConnectionLost();
    pollfd fd = {wl_display_get_fd(Display_), POLLOUT, 0};
    poll(&fd, 1, 1000);
  }
}

// Like the X server's loss: the program can do nothing more, and destructors would only talk
// to a dead connection. A compositor that refused a request closes the connection after
// saying why; that reason is read and shown, since it is a fault of this program.
void TWaylandBackend::ConnectionLost() {
  if (wl_display_get_error(Display_) == 0 && wl_display_prepare_read(Display_) == 0 &&
      wl_display_read_events(Display_) == 0)
    wl_display_dispatch_pending(Display_);
  std::string why;
  const wl_interface* interface = nullptr;
  uint32_t id = 0;
  if (wl_display_get_error(Display_) == EPROTO) {
    uint32_t code = wl_display_get_protocol_error(Display_, &interface, &id);
    why = std::string(" (the compositor refused a request: ") + (interface != nullptr ? interface->name : "?") +
          " error " + std::to_string(code) + ")";
  }
  std::fprintf(stderr, "%s: lost the connection to the display %s%s\n", program_invocation_short_name,
               DisplayName_.c_str(), why.c_str());
  std::fflush(stderr);
  _exit(1);
}

// Reads what the compositor sent, sleeping up to TimeoutMs for it (0: only looks); a
// Wake, a signal or input ends the sleep. True when something was read.
bool TWaylandBackend::Dispatch(int TimeoutMs) {
  while (wl_display_prepare_read(Display_) != 0)
    if (wl_display_dispatch_pending(Display_) < 0) ConnectionLost();
  Flush();
  pollfd fds[2] = {{wl_display_get_fd(Display_), POLLIN, 0}, {WakeFd_, POLLIN, 0}};
  int ready = poll(fds, 2, TimeoutMs);
  if (ready > 0 && fds[1].revents != 0) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(WakeFd_, &count, sizeof count);
  }
  bool readable = ready > 0 && fds[0].revents != 0;
  if (readable) {
    if (wl_display_read_events(Display_) < 0) ConnectionLost();
  } else {
    wl_display_cancel_read(Display_);
  }
  if (wl_display_dispatch_pending(Display_) < 0) ConnectionLost();
  return readable;
}

int64_t TWaylandBackend::Now() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

bool TWaylandBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  bool looked = false;
  for (;;) {
    if (QuitAsked_.exchange(false)) {
      TInputEvent quit;
      quit.Kind = TInputKind::Quit;
      Push(quit);
    }
    if (Input_.Pop(Event)) return true;
    int64_t left = Deadline == kNoDeadline ? kLongestWaitMs : Deadline - Now();
    if (left <= 0 && looked) return false;
    Dispatch(int(std::clamp<int64_t>(left, 0, kLongestWaitMs)));
    looked = true;
  }
}

bool TWaylandBackend::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  ScreenSaverRunning_ = Running;
  if (!Running) SetInputGrab(0);
  return previous;
}

void TWaylandBackend::UseHostWindow(uint64_t) {
  throw Exception("a Wayland desktop has no windows of other programs to draw into");
}
