#pragma once
// The Wayland backend: the saver's full-screen window on every output (a layer-shell surface
// where the compositor offers one, a full-screen window elsewhere) and the dialogs as
// ordinary windows (WaylandWindows.h). The program sleeps in one poll on the connection and a
// wake-up descriptor.
//
// It assembles the parts, each with one job: the connection (WaylandConnection.h), the
// outputs (WaylandOutputs.h), the input (WaylandInput.h) and the windows with their pixels
// and presents (WaylandWindows.h); here the compositor's globals are bound as the registry
// announces them and the backend interface is answered.
//
// A program that starts the saver may hand it an xdg-activation token in
// XDG_ACTIVATION_TOKEN: the first window shown (the saver's, or a dialog) is activated with
// it, so that a compositor that keeps new windows from taking the focus lets this one have
// the keyboard.
//
// A saver that another program keeps the keyboard from (a locker, another overlay holding it)
// ends with EKeyboardHeld, as on X: Wayland has no grab to be refused, so the sign is that
// the compositor never gave its shown window the keyboard (see SetInputGrab).
//
// Ending: SIGTERM and SIGINT arrive as a Quit event. When the connection to the compositor is
// lost the program ends at once with exit code 1 and one line on stderr, as on X.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/common/InputQueue.h"
#include "platform/backends/wayland/WaylandConnection.h"
#include "platform/backends/wayland/WaylandGlobals.h"
#include "platform/backends/wayland/WaylandInput.h"
#include "platform/backends/wayland/WaylandOutputs.h"
#include "platform/backends/wayland/WaylandWindows.h"
#include "platform/system/TitleClaims.h"
#include "platform/ui/Backend.h"

struct wl_registry;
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
  TScreenSize ScreenSize() const override { return Outputs_.Layout().Size; }
  TRect PrimaryArea() const override { return Outputs_.Layout().Primary; }

  TWindowHandle CreateWindow(const TWindowParams& Params) override;
  void UpdateWindow(TWindowHandle Window, const TWindowParams& Params) override;
  void DestroyWindow(TWindowHandle Window) override;
  // A Wayland program cannot put its windows in front by itself: the compositor decides. The
  // saver's layer is above every ordinary window anyway.
  void RaiseWindow(TWindowHandle) override {}
  void AttachSurface(TWindowHandle Window, TBitmap& Surface) override { Windows_.Attach(Window, Surface); }
  void Present(TWindowHandle Window, const TRegion& Damage) override;
  void SetCursorVisible(bool Visible) override { Input_.SetCursorVisible(Visible); }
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
  uint64_t Commits() const { return Windows_.Commits(); }
  const TPresentCounts& PresentCounts() const { return Windows_.PresentCounts(); }

 private:
  static void OnGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version);
  static void OnGlobalRemove(void* Data, wl_registry* Registry, uint32_t Name);
  void OutputsChanged();
  void ReleaseGlobals();
  void CheckKeyboardArrived();

  // In the order they are made; they go in the reverse one, the connection last.
  TWaylandConnection Connection_;
  TInputQueue Queue_;
  TWaylandGlobals Globals_;
  wl_registry* Registry_ = nullptr;
  TWaylandOutputs Outputs_;
  TWaylandInput Input_;
  TWaylandWindows Windows_;
  bool ScreenSaverRunning_ = false;
  // Until then the compositor's answer to the saver's last present is left for the next
  // wake-up rather than waking the program by itself (see WaitEvent).
  int64_t AnswerDue_ = 0;
  // While the saver waits for the keyboard; KeyboardDue_ is set by its first present.
  bool KeyboardAwaited_ = false;
  bool KeyboardChecked_ = false;  // once a run
  int64_t KeyboardDue_ = 0;
  TTitleClaims Titles_;
  int WakeFd_ = -1;
  std::atomic<bool> QuitAsked_{false};
  std::unique_ptr<TQuitSignals> Signals_;
};
