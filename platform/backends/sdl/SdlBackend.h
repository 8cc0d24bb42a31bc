#pragma once
// The X11 backend: real windows through SDL2's X11 driver, on an X server or through
// XWayland (Wayland compositors with the layer-shell have a backend of their own). A form
// draws straight into its window's own pixel memory and only the damaged rectangles of a
// present are handed on. On a local X server that memory is shared with the server and put
// over a connection of the backend's own without waiting for an answer (X11ShmSurface.h);
// elsewhere it is SDL's window surface.
//
// Ending: SIGTERM and SIGINT arrive as a Quit event; SDL's own signal handlers stay off.
// Without a display the constructor raises EDisplayUnavailable.
//
// The backend ties together one object per job, each in its own files: TSdlWindows (the
// windows), TSdlInput (input and focus), TSdlGrabs (grab, cursor, screen-saver flag),
// TSdlEventSource (waiting for events, the clock) and TSdlPresenter (pixels and presents).
// What is left here is the display itself, its monitors, a host window, titles and the
// events that concern more than one of them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/common/MonitorLayout.h"
#include "platform/backends/sdl/SdlEventSource.h"
#include "platform/backends/sdl/SdlGrabs.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlPresenter.h"
#include "platform/backends/sdl/SdlWindows.h"
#include "platform/core/Exceptions.h"
#include "platform/system/TitleClaims.h"
#include "platform/graphics/PixelMemory.h"
#include "platform/ui/Backend.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;
class THostWindow;
class TMonitorWatch;
class TQuitSignals;

// Registers "sdl" with the backend registry.
void RegisterSdlBackend();

// No display could be opened. Raised from the backend's constructor, so from SelectBackend
// and Application.Initialize; the program's main reports it as one line,
// "tolvan-saver: cannot open a display: <reason>", and exits with a non-zero code.
class EDisplayUnavailable : public Exception {
 public:
  explicit EDisplayUnavailable(const std::string& reason)
      : Exception("cannot open a display: " + reason) {}
};


// The installed backend's present figures when it is the SDL backend, scaled or not; all
// zero otherwise.
TSdlPresentStats SdlPresentStats();

class TSdlBackend : public TCustomBackend {
 public:
  // Opens the display; raises EDisplayUnavailable when there is none.
  explicit TSdlBackend(TSdlPixels Pixels = TSdlPixels::SharedWhereUsable);
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  const char* Name() const override { return "sdl"; }
  TScreenSize ScreenSize() const override;
  TRect PrimaryArea() const override;

  TWindowHandle CreateWindow(const TWindowParams& Params) override;
  void UpdateWindow(TWindowHandle Window, const TWindowParams& Params) override;
  void DestroyWindow(TWindowHandle Window) override;
  void RaiseWindow(TWindowHandle Window) override;
  void AttachSurface(TWindowHandle Window, TBitmap& Surface) override;
  void Present(TWindowHandle Window, const TRegion& Damage) override;
  void SetCursorVisible(bool Visible) override;
  int64_t Now() override;
  // Ticks due within 4 ms of each other share a wake-up, and timers start on a 50 ms grid:
  // the hammer's 50 ms steps, the logo's 100 ms ones and the 1 s timers then meet, however
  // far apart they were started, and wake the program once instead of each.
  int64_t TimerSlack() const override { return 4; }
  int64_t TimerGrid() const override { return 50; }
  bool WaitEvent(TInputEvent& Event, int64_t Deadline) override;
  void PrepareToDraw() override;
  TWindowHandle FindWindow(const std::string& Title) override;
  void SetApplicationTitle(const std::string& Title) override;
  bool ClaimApplicationTitle(const std::string& Title) override;
  std::string DesktopDpi() const override;
  bool SetScreenSaverRunning(bool Running) override;
  void UseHostWindow(uint64_t Window) override;
  void SetInputGrab(TWindowHandle Window) override;

  const TSdlPresentStats& PresentStats() const { return Presenter_.Stats(); }
  const TPresentCounts& PresentCounts() const { return Presenter_.Counts(); }
  // True when the window's pixels are in memory shared with the X server.
  bool PixelsShared(TWindowHandle Window) const;
  void ResetPresentStats() { Presenter_.ResetStats(); }
  // SDL's video driver: "x11", "wayland", ...
  std::string VideoDriver() const;
  // True while SDL holds the keyboard grab for the window: it asked for the grab and has the
  // focus, which is when SDL grabs the display's keyboard.
  bool HoldsKeyboardGrab(TWindowHandle Window) const;
  // The window that has the keyboard as far as the program is concerned.
  TWindowHandle FocusWindow() const { return Input_.Focus(); }

  // FindWindow's answer when the title belongs to a program rather than to a window here:
  // another running instance, or this program's own application title.
  static constexpr TWindowHandle kOtherProcessWindow = TTitleClaims::kOtherProcess;

 private:
  using TWindow = TSdlWindow;

  // True when the monitors differ from those last read.
  bool ReadMonitors();
  TSdlScreen Screen() const { return {ScreenSize(), Monitors_.Several}; }
  void Show(TWindowHandle Handle, TWindow& Window);
  // An event that is not input: a window's size or exposure, or one of the backend's own.
  void Dispatch(const SDL_Event& Event);
  void DispatchWindowEvent(const SDL_Event& Event);
  bool Lend(TWindowHandle Handle, TWindow& Window, bool Attaching = false);
  void AskForRepaint(TWindowHandle Window);
  void FencePresents(bool MayWait);
  void FallBackToWindowSurfaces();

  TSdlWindows Windows_;
  TSdlInput Input_{Windows_};
  TSdlGrabs Grabs_{Windows_, Input_};
  TSdlEventSource Events_;
  TTitleClaims Titles_;
  uint32_t QuitEventType_ = 0;
  TSdlPresenter Presenter_;
  std::unique_ptr<TQuitSignals> Signals_;
  uint32_t HostEventType_ = 0;
  std::unique_ptr<THostWindow> Host_;
  TMonitorLayout Monitors_;
  uint32_t MonitorEventType_ = 0;
  std::unique_ptr<TMonitorWatch> MonitorWatch_;
};
