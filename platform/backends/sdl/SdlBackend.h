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
// The pixels and presents are TSdlPresenter's (SdlPresenter.h). The backend itself is still
// one class in several files, by job: SdlBackend.cpp (the display, monitors, host window,
// titles and the hand-over to the presenter), SdlWindows.cpp, SdlEvents.cpp (input and
// focus) and SdlGrabs.cpp (grabs, cursor, screen-saver flag).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/EventWait.h"
#include "platform/backends/common/InputQueue.h"
#include "platform/backends/common/MonitorLayout.h"
#include "platform/backends/common/WindowTable.h"
#include "platform/backends/sdl/SdlPresenter.h"
#include "platform/backends/sdl/X11ShmSurface.h"
#include "platform/backends/sdl/X11WindowProperties.h"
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
  TWindow* Find(TWindowHandle Window) { return Windows_.Find(Window); }
  const TWindow* Find(TWindowHandle Window) const { return Windows_.Find(Window); }
  TWindowHandle HandleOf(uint32_t SdlWindowId) const;
  void ApplyPlacement(TWindow& Window, const TWindowParams& Params);
  void ShowAndFocus(TWindowHandle Handle, TWindow& Window);
  void MoveFocus(TWindowHandle Window);
  void DiscardQueuedKeys(TKeyGate& Gate);
  void ApplyStayOnTop(TWindowHandle Handle, TWindow& Window);
  bool WaitX11Event(TInputEvent& Event, int64_t Deadline);
  bool WaitSdlEvent(TInputEvent& Event, int64_t Deadline);
  void Pump();
  void Translate(const SDL_Event& Event);
  void TranslateWindowEvent(const SDL_Event& Event);
  bool Lend(TWindowHandle Handle, TWindow& Window, bool Attaching = false);
  void AskForRepaint(TWindowHandle Window);
  void FencePresents(bool MayWait);
  void FallBackToWindowSurfaces();
  TShiftState ShiftState() const;
  void Push(const TInputEvent& Event) { Input_.Push(Event); }

  TWindowTable<TWindow> Windows_;
  TWindowHandle Grab_ = 0;
  bool ScreenSaverRunning_ = false;
  uint32_t QuitEventType_ = 0;
  uint32_t ButtonsDown_ = 0;  // ssLeft | ssRight | ssMiddle
  TTitleClaims Titles_;
  TInputQueue Input_;
  TEventWait Wait_;
  int64_t LastPump_ = 0;
  int64_t LastLook_ = -1;  // when the connection was last polled
  TSdlPresenter Presenter_;
  std::unique_ptr<TQuitSignals> Signals_;
  uint32_t HostEventType_ = 0;
  std::unique_ptr<THostWindow> Host_;
  TMonitorLayout Monitors_;
  uint32_t MonitorEventType_ = 0;
  std::unique_ptr<TMonitorWatch> MonitorWatch_;
  TX11WindowProperties WindowProperties_;
};
