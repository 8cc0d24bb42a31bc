#include "platform/backends/wayland/WaylandBackend.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/backends/common/QuitSignals.h"
#include "platform/core/Exceptions.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The longest single sleep; a longer wait is made of several.
constexpr int64_t kLongestWaitMs = 60 * 60 * 1000;

// How long after the saver's present the compositor's answer may wait to be read, and with it
// any input: the saver's animation presents every 50 ms, so its next wake-up reads it.
constexpr int64_t kAnswerWaitMs = 50;
// How long after the saver's first present the compositor may take to give it the keyboard,
// as long as X's wait for a held keyboard: enough for a key or a menu being let go, short
// enough that nobody sees a saver they cannot end.
constexpr int64_t kKeyboardWaitMs = 1000;
// A deadline this soon after the answer's time still takes it: one wake-up for both.
constexpr int64_t kAnswerSlackMs = 5;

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

TWaylandBackend::TWaylandBackend()
    : Outputs_([this] { OutputsChanged(); }),
      Input_(Connection_, Queue_,
             [this](wl_surface* Surface, TWindowHandle& Window, TRect& View) {
               return Windows_.Showing(Surface, Window, View);
             },
             [this](TWindowHandle Window) { return Windows_.Exists(Window); },
             [this](const TFramePointer& Event) { return Windows_.FramePointer(Event); }),
      Windows_(Connection_, Globals_, Outputs_, Input_, Queue_) {
  WakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  Registry_ = wl_display_get_registry(Connection_.Display());
  static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(Registry_, &listener, this);
  // The globals, then what the outputs and the seat announce about themselves.
  Connection_.Roundtrip();
  Connection_.Roundtrip();
  std::string missing;
  if (Globals_.Compositor == nullptr) missing = "wl_compositor 4";
  else if (Globals_.Shm == nullptr) missing = "wl_shm";
  else if (Globals_.Subcompositor == nullptr) missing = "wl_subcompositor";
  else if (Globals_.WmBase == nullptr) missing = "xdg_wm_base";
  if (!missing.empty()) {
    ReleaseGlobals();
    close(WakeFd_);
    throw Exception("cannot open a display: the Wayland compositor at " + Connection_.Name() + " offers no " +
                    missing);
  }
  Outputs_.Update();
  // The token is this process's alone: a program the saver starts must not use it again.
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); token != nullptr && *token != '\0') {
    Windows_.SetActivationToken(token);
    unsetenv("XDG_ACTIVATION_TOKEN");
  }
  Signals_ = std::make_unique<TQuitSignals>([this] {
    QuitAsked_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(WakeFd_, &one, sizeof one);
  });
}

TWaylandBackend::~TWaylandBackend() {
  Signals_.reset();
  Windows_.DestroyAll();
  ReleaseGlobals();
  if (WakeFd_ >= 0) close(WakeFd_);
}

// The outputs and the seat go with their owners.
void TWaylandBackend::ReleaseGlobals() {
  if (Globals_.LayerShell != nullptr) zwlr_layer_shell_v1_destroy(Globals_.LayerShell);
  if (Globals_.Decorations != nullptr) zxdg_decoration_manager_v1_destroy(Globals_.Decorations);
  if (Globals_.Activation != nullptr) xdg_activation_v1_destroy(Globals_.Activation);
  if (Globals_.WmBase != nullptr) xdg_wm_base_destroy(Globals_.WmBase);
  if (Globals_.Shm != nullptr) wl_shm_destroy(Globals_.Shm);
  if (Globals_.Subcompositor != nullptr) wl_subcompositor_destroy(Globals_.Subcompositor);
  if (Globals_.Compositor != nullptr) wl_compositor_destroy(Globals_.Compositor);
  if (Registry_ != nullptr) wl_registry_destroy(Registry_);
  Globals_ = TWaylandGlobals{};
  Registry_ = nullptr;
}

void TWaylandBackend::OnGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface,
                               uint32_t Version) {
  auto* self = static_cast<TWaylandBackend*>(Data);
  TWaylandGlobals& g = self->Globals_;
  auto is = [Interface](const wl_interface& interface) { return std::strcmp(Interface, interface.name) == 0; };
  auto bind = [&](const wl_interface& interface, uint32_t version) {
    return wl_registry_bind(Registry, Name, &interface, version);
  };
  if (is(wl_compositor_interface) && Version >= 4) {
    g.Compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (is(wl_subcompositor_interface)) {
    g.Subcompositor = static_cast<wl_subcompositor*>(bind(wl_subcompositor_interface, 1));
  } else if (is(wl_shm_interface)) {
    g.Shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  } else if (is(wl_seat_interface)) {
    self->Input_.BindSeat(Registry, Name, Version);
  } else if (is(wl_output_interface)) {
    self->Outputs_.Add(Registry, Name, Version);
  } else if (is(xdg_wm_base_interface)) {
    g.WmBase = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(g.WmBase, &kWmBaseListener, nullptr);
  } else if (is(zxdg_output_manager_v1_interface)) {
    self->Outputs_.SetPlaceManager(
        static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, std::min(Version, 2u))));
  } else if (is(zwlr_layer_shell_v1_interface)) {
    g.LayerShell = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 1));
  } else if (is(zxdg_decoration_manager_v1_interface)) {
    g.Decorations = static_cast<zxdg_decoration_manager_v1*>(bind(zxdg_decoration_manager_v1_interface, 1));
  } else if (is(xdg_activation_v1_interface)) {
    g.Activation = static_cast<xdg_activation_v1*>(bind(xdg_activation_v1_interface, 1));
  }
}

void TWaylandBackend::OnGlobalRemove(void* Data, wl_registry*, uint32_t Name) {
  static_cast<TWaylandBackend*>(Data)->Outputs_.Remove(Name);
}

// The outputs as monitors (see OutputLayout.h). A change reaches the window layer as
// DisplayChange, which lays the saver out again; the saver's window follows in UpdateWindow.
void TWaylandBackend::OutputsChanged() {
  Windows_.OutputsChanged();
  TInputEvent event;
  event.Kind = TInputKind::DisplayChange;
  Queue_.Push(event);
}

TWindowHandle TWaylandBackend::CreateWindow(const TWindowParams& Params) {
  TWindowHandle handle = Windows_.Create(Params);
  Titles_.SetWindowTitle(handle, Params.Title);
  return handle;
}

void TWaylandBackend::UpdateWindow(TWindowHandle Window, const TWindowParams& Params) {
  if (!Windows_.Exists(Window)) return;
  Titles_.SetWindowTitle(Window, Params.Title);
  Windows_.Update(Window, Params);
}

void TWaylandBackend::DestroyWindow(TWindowHandle Window) {
  if (!Windows_.Exists(Window)) return;
  Windows_.Destroy(Window);
  Titles_.ForgetWindow(Window);
}

int64_t TWaylandBackend::Now() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

void TWaylandBackend::Present(TWindowHandle Window, const TRegion& Damage) {
  uint64_t before = Windows_.Commits();
  Windows_.Present(Window, Damage);
  if (Windows_.Commits() == before) return;
  if (Windows_.SaverAlone()) AnswerDue_ = Now() + kAnswerWaitMs;
  // A surface is given the keyboard once it shows: the wait starts with its first picture.
  if (KeyboardAwaited_ && KeyboardDue_ == 0 && Window == Input_.Grab()) KeyboardDue_ = Now() + kKeyboardWaitMs;
}

// A compositor answers each present with the buffer's release, at once when it draws at once
// (sway): waking for that alone would double the saver's wake-ups. While the saver shows
// alone, the answer and whatever came with it is read by the next wake-up, at most
// kAnswerWaitMs after the present, so a key still ends the saver within that time. A dialog
// or the password prompt is served at once, as typing must be.
bool TWaylandBackend::WaitEvent(TInputEvent& Event, int64_t Deadline) {
  bool looked = false;
  for (;;) {
    if (QuitAsked_.exchange(false)) {
      TInputEvent quit;
      quit.Kind = TInputKind::Quit;
      Queue_.Push(quit);
    }
    CheckKeyboardArrived();
    if (Queue_.Pop(Event)) return true;
    int64_t now = Now();
    int64_t left = Deadline == kNoDeadline ? kLongestWaitMs : Deadline - now;
    if (left <= 0 && looked) return false;
    bool quiet = now < AnswerDue_ && Windows_.SaverAlone();
    if (quiet && (Deadline == kNoDeadline || Deadline > AnswerDue_ + kAnswerSlackMs)) left = AnswerDue_ - now;
    if (KeyboardDue_ != 0) left = std::min(left, std::max<int64_t>(KeyboardDue_ - now, 0));
    Connection_.Dispatch(int(std::clamp<int64_t>(left, 0, kLongestWaitMs)), WakeFd_, !quiet);
    looked = true;
  }
}

// The saver's first grab: its window must get the keyboard. Later grabs (a prompt over the
// saver, the saver again after it) follow keys the program already had, and wait for nothing.
void TWaylandBackend::SetInputGrab(TWindowHandle Window) {
  Input_.SetGrab(Window);
  if (!KeyboardAwaited_ && (KeyboardChecked_ || !ScreenSaverRunning_ || Input_.Grab() == 0)) return;
  KeyboardAwaited_ = Input_.Grab() != 0;
  KeyboardChecked_ = true;
  KeyboardDue_ = 0;
}

// The compositor gives a window the keyboard when it shows unless another client holds it;
// keys reach the grab's window from whichever of the program's surfaces has it.
// A seat without a keyboard (a headless compositor's, until one is plugged) holds nothing;
// one whose keymap has not come yet has not told where its focus is.
void TWaylandBackend::CheckKeyboardArrived() {
  if (!KeyboardAwaited_) return;
  if (Input_.HasKeyboard() || Input_.Grab() == 0) {
    KeyboardAwaited_ = false;
    KeyboardDue_ = 0;
    return;
  }
  if (KeyboardDue_ == 0 || Now() < KeyboardDue_) return;
  if (!Input_.SeatHasKeyboard()) {
    KeyboardAwaited_ = false;
    KeyboardDue_ = 0;
  } else if (!Input_.KeyboardKnown()) {
    KeyboardDue_ = Now() + kKeyboardWaitMs;  // a keyboard just plugged: its answer is on the way
  } else {
    SetInputGrab(0);
    throw EKeyboardHeld();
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
