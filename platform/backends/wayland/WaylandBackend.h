#pragma once
// The Wayland backend. The saver's full-screen window is one surface on every output: on
// compositors that offer the layer-shell (sway, Hyprland, river, KDE Plasma) an overlay-layer
// surface anchored to all its edges, with the keyboard exclusively; elsewhere (GNOME's mutter)
// a full-screen xdg-shell window, which is as far as such a compositor lets a program go (it
// may still put another window above it). A window shown over it (the password prompt) is a
// sub-surface of it, placed where the window layer put it; the dialogs are ordinary xdg-shell
// windows of the application id "tolvan-saver" (the desktop entry's name), a dialog opened
// from another one its child, framed by the compositor where it offers xdg-decoration.
//
// A program that starts the saver may hand it an xdg-activation token in
// XDG_ACTIVATION_TOKEN: the saver's window is activated with it, so that a compositor that
// keeps new windows from taking the focus lets this one have the keyboard. Pixels live in wl_shm memory the window layer draws
// into (TShmSlots); a present damages only the changed rectangles and is paced by frame
// callbacks. The program sleeps in one poll on the connection and a wake-up descriptor.
//
// Ending: SIGTERM and SIGINT arrive as a Quit event. When the connection to the compositor is
// lost the program ends at once with exit code 1 and one line on stderr, as on X.
//
// One class in several files, by job: WaylandBackend.cpp (the connection, outputs, titles),
// WaylandWindows.cpp (windows, their surfaces and presents), WaylandInput.cpp (seat,
// keyboard, pointer).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/common/InputQueue.h"
#include "platform/backends/common/MonitorLayout.h"
#include "platform/backends/common/WindowTable.h"
#include "platform/system/TitleClaims.h"
#include "platform/ui/Backend.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_output;
struct wl_surface;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_callback;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct xdg_activation_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
class TShmSlots;
class TQuitSignals;

// Which desktop gets this backend is chosen above the backends (platform/backends/
// DesktopChoice.h), which asks CompositorOffersLayerShell first.

class TWaylandBackend : public TCustomBackend {
 public:
  // Connects to the compositor; raises Exception when there is none or it lacks what the
  // backend needs (wl_compositor, wl_shm, xdg_wm_base).
  TWaylandBackend();
  ~TWaylandBackend() override;
  TWaylandBackend(const TWaylandBackend&) = delete;
  TWaylandBackend& operator=(const TWaylandBackend&) = delete;

  // Whether the compositor behind WAYLAND_DISPLAY offers the layer-shell; false too when
  // there is no compositor to ask.
  static bool CompositorOffersLayerShell();

  const char* Name() const override { return "wayland"; }
  TScreenSize ScreenSize() const override { return Layout_.Size; }
  TRect PrimaryArea() const override { return Layout_.Primary; }

  TWindowHandle CreateWindow(const TWindowParams& Params) override;
  void UpdateWindow(TWindowHandle Window, const TWindowParams& Params) override;
  void DestroyWindow(TWindowHandle Window) override;
  void RaiseWindow(TWindowHandle Window) override;
  void AttachSurface(TWindowHandle Window, TBitmap& Surface) override;
  void Present(TWindowHandle Window, const TRegion& Damage) override;
  void SetCursorVisible(bool Visible) override;
  int64_t Now() override;
  // As on X11: ticks within 4 ms share a wake-up, and timers start on a 50 ms grid.
  int64_t TimerSlack() const override { return 4; }
  int64_t TimerGrid() const override { return 50; }
  bool WaitEvent(TInputEvent& Event, int64_t Deadline) override;
  TWindowHandle FindWindow(const std::string& Title) override { return Titles_.Find(Title); }
  void SetApplicationTitle(const std::string& Title) override { Titles_.SetApplicationTitle(Title); }
  bool ClaimApplicationTitle(const std::string& Title) override { return Titles_.ClaimApplicationTitle(Title); }
  bool SetScreenSaverRunning(bool Running) override;
  void UseHostWindow(uint64_t Window) override;
  void SetInputGrab(TWindowHandle Window) override;

  // Presents that reached the compositor, for tests and benchmarks.
  uint64_t Commits() const { return Commits_; }

 private:
  struct TOutput {
    uint32_t Name = 0;  // the registry's
    wl_output* Output = nullptr;
    // Where the output sits in the desktop: wl_output tells only its size, xdg-output its
    // place (wlroots announces every output at 0,0 through wl_output).
    zxdg_output_v1* Place = nullptr;
    TRect Bounds;         // as announced, applied at "done"
    TRect PendingBounds;
    bool Done = false;
  };
  // One surface showing the part View of its window.
  struct TSurface {
    wl_surface* Surface = nullptr;
    zwlr_layer_surface_v1* Layer = nullptr;
    wl_subsurface* Sub = nullptr;
    xdg_surface* Xdg = nullptr;
    xdg_toplevel* Toplevel = nullptr;
    zxdg_toplevel_decoration_v1* Decoration = nullptr;
    uint32_t OutputName = 0;  // the output a layer surface is on
    TRect View;
    bool Configured = false;
  };
  enum class TKind { Cover, Overlay, Toplevel };
  struct TWindow {
    TWindowHandle Handle = 0;
    TWindowParams Params;
    TKind Kind = TKind::Toplevel;
    std::vector<TSurface> Surfaces;  // none while hidden
    std::unique_ptr<TShmSlots> Pixels;
    TBitmap* Attached = nullptr;
    TRegion Pending;                 // damage drawn and not yet committed
    wl_callback* Frame = nullptr;    // the compositor has not shown the last commit yet
    int64_t FrameAsked = 0;
    xdg_toplevel* Toplevel() const { return Surfaces.empty() ? nullptr : Surfaces.front().Toplevel; }
  };

  // The connection.
  void Release();
  void Roundtrip();
  void Flush();
  [[noreturn]] void ConnectionLost();
  bool Dispatch(int TimeoutMs);
  static void OnGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version);
  static void OnGlobalRemove(void* Data, wl_registry* Registry, uint32_t Name);
  void AddOutput(uint32_t Name, uint32_t Version);
  void WatchPlace(TOutput& Output);
  void OutputsChanged();
  TOutput* OutputOf(wl_output* Output);

  // Windows.
  TWindow* Find(TWindowHandle Window) { return Windows_.Find(Window); }
  TWindow* WindowOf(wl_surface* Surface, TSurface** Part = nullptr);
  TKind KindFor(const TWindowParams& Params) const;
  void Show(TWindow& Window);
  void Hide(TWindow& Window);
  void MakeSurfaces(TWindow& Window);
  void MakeToplevel(TSurface& Surface, const TWindowParams& Params);
  void SetParent(TWindow& Window);
  void ActivateWithToken(TWindow& Window);
  void MakePixels(TWindow& Window, bool Attaching);
  void Commit(TWindow& Window);
  TWindow* ShownCover();
  const TWindow* ShownCover() const;
  static void OnFrameDone(void* Data, wl_callback* Callback, uint32_t Time);
  static void OnLayerConfigure(void* Data, zwlr_layer_surface_v1* Layer, uint32_t Serial, uint32_t Width,
                               uint32_t Height);
  static void OnLayerClosed(void* Data, zwlr_layer_surface_v1* Layer);
  static void OnXdgConfigure(void* Data, xdg_surface* Xdg, uint32_t Serial);
  static void OnToplevelConfigure(void* Data, xdg_toplevel* Toplevel, int32_t Width, int32_t Height,
                                  struct wl_array* States);
  static void OnToplevelClose(void* Data, xdg_toplevel* Toplevel);
  void SurfaceConfigured(wl_surface* Surface);

  // Input.
  static void OnSeatCapabilities(void* Data, wl_seat* Seat, uint32_t Capabilities);
  static void OnSeatName(void* Data, wl_seat* Seat, const char* Name);
  void SetUpInputListeners();
  void KeymapArrived(int Fd, uint32_t Size);
  void KeyEvent(uint32_t Key, bool Down);
  uint32_t BaseKeysym(uint32_t Code) const;
  void KeysChangedHands();
  void PointerAt(wl_surface* Surface, double X, double Y);
  TShiftState ShiftState() const;
  void Push(const TInputEvent& Event) { Input_.Push(Event); }

  wl_display* Display_ = nullptr;
  wl_registry* Registry_ = nullptr;
  wl_compositor* Compositor_ = nullptr;
  wl_subcompositor* Subcompositor_ = nullptr;
  wl_shm* Shm_ = nullptr;
  wl_seat* Seat_ = nullptr;
  wl_keyboard* Keyboard_ = nullptr;
  wl_pointer* Pointer_ = nullptr;
  xdg_wm_base* WmBase_ = nullptr;
  zwlr_layer_shell_v1* LayerShell_ = nullptr;
  zxdg_output_manager_v1* OutputPlaces_ = nullptr;
  zxdg_decoration_manager_v1* Decorations_ = nullptr;
  xdg_activation_v1* Activation_ = nullptr;
  std::string ActivationToken_;  // from the program that started this one, used once
  xkb_context* Xkb_ = nullptr;
  xkb_keymap* Keymap_ = nullptr;
  xkb_state* KeyState_ = nullptr;
  std::vector<TOutput> Outputs_;
  TMonitorLayout Layout_;
  std::vector<TRect> Places_;  // each output's rectangle on the screen, as Outputs_

  TWindowTable<TWindow> Windows_;
  TWindowHandle Grab_ = 0;
  TWindowHandle KeyboardFocus_ = 0;
  TWindowHandle PointerFocus_ = 0;
  TRect PointerView_;  // the part of its window the pointer's surface shows
  uint32_t PointerSerial_ = 0;
  int32_t PointerX_ = 0;  // in the pointer window's client coordinates
  int32_t PointerY_ = 0;
  uint32_t ButtonsDown_ = 0;
  // The window each held key was pressed for: its release goes there too, unless the
  // keyboard has changed hands since.
  std::map<uint32_t, TWindowHandle> HeldKeys_;
  bool CursorVisible_ = true;
  bool ScreenSaverRunning_ = false;
  uint64_t Commits_ = 0;

  TTitleClaims Titles_;
  TInputQueue Input_;
  int WakeFd_ = -1;
  std::atomic<bool> QuitAsked_{false};
  std::unique_ptr<TQuitSignals> Signals_;
  std::string DisplayName_;
};
