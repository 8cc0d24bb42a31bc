#pragma once
// A backend in memory: a screen of a chosen size, windows whose pixel memory it keeps and
// lends to the forms' surfaces, a virtual clock that only moves when the program waits, and a script of input events at
// virtual times. The same script gives the same pixels.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelMemory.h"
#include "platform/ui/Backend.h"

// Registers "headless" with the backend registry (a headless world installs its own).
void RegisterHeadlessBackend();

class THeadlessBackend : public TCustomBackend {
 public:
  THeadlessBackend(int32_t ScreenWidth, int32_t ScreenHeight);
  ~THeadlessBackend() override;

  const char* Name() const override { return "headless"; }
  TScreenSize ScreenSize() const override { return Screen_; }
  TRect PrimaryArea() const override { return Primary_; }
  // Monitors of any number, Primary indexing one of them, in place of the one screen-sized
  // monitor; the screen becomes their bounding rectangle from 0,0. The program hears of it
  // through a DisplayChange the test queues.
  void SetMonitors(const std::vector<TRect>& Monitors, size_t Primary);

  TWindowHandle CreateWindow(const TWindowParams& Params) override;
  void UpdateWindow(TWindowHandle Window, const TWindowParams& Params) override;
  void DestroyWindow(TWindowHandle Window) override;
  void RaiseWindow(TWindowHandle Window) override;
  void AttachSurface(TWindowHandle Window, TBitmap& Surface) override;
  void Present(TWindowHandle Window, const TRegion& Damage) override;
  void SetCursorVisible(bool Visible) override { CursorVisible_ = Visible; }
  int64_t Now() override { return Clock_; }
  // 0 unless a test sets it, to see on the virtual clock how ticks share wake-ups on a real one.
  int64_t TimerSlack() const override { return TimerSlack_; }
  void SetTimerSlack(int64_t Milliseconds) { TimerSlack_ = Milliseconds; }
  int64_t TimerGrid() const override { return TimerGrid_; }
  void SetTimerGrid(int64_t Milliseconds) { TimerGrid_ = Milliseconds; }
  bool WaitEvent(TInputEvent& Event, int64_t Deadline) override;
  TWindowHandle FindWindow(const std::string& Title) override;
  void SetApplicationTitle(const std::string& Title) override { ApplicationTitle_ = Title; }
  bool ClaimApplicationTitle(const std::string& Title) override;
  // Another instance, started at the same moment, takes this title just after this program
  // first looks for it (FindWindow finds nothing that once) and before it claims it.
  void RaceForTitle(const std::string& Title) { RacedTitle_ = Title; }
  bool SetScreenSaverRunning(bool Running) override;
  // The host window is the screen itself here.
  void UseHostWindow(uint64_t Window) override { HostWindow_ = Window; }
  uint64_t HostWindow() const { return HostWindow_; }
  void SetInputGrab(TWindowHandle Window) override { Grab_ = Window; }

  // The script: events delivered when the clock reaches their time, in the order queued.
  // Keyboard events go to the focused window at the time they are delivered, mouse events
  // at screen positions to the topmost visible window there (or the grabbing one).
  void Queue(int64_t Time, const TInputEvent& Event);
  bool HasScriptedInput() const { return !Script_.empty(); }
  // When nothing is scripted and the program would wait past this time (or forever), the
  // backend sends Quit instead; the clock stops at the limit.
  void SetTimeLimit(int64_t Time) { TimeLimit_ = Time; }
  int64_t TimeLimit() const { return TimeLimit_; }
  // Whether the program was sent Quit because it would have waited past the time limit.
  bool QuitAtTimeLimit() const { return QuitAtTimeLimit_; }

  // Called whenever the program waits and the clock is about to move on, from every message
  // loop, modal ones included: what is on show stays as it is from From through Through
  // (the moment before the next event, or the time limit). A render takes its frames here.
  std::function<void(int64_t From, int64_t Through)> OnIdle;

  // What is on show. The window's memory is its form's surface: what the form has drawn is
  // there at once, as in a window's back buffer, and a present only records the rectangles.
  struct TWindow {
    TWindowParams Params;
    std::vector<uint32_t, TPixelAllocator<uint32_t>> Memory;  // the client area's pixels
    TBitmap Pixels;                 // Memory, for looking at
    TBitmap* Surface = nullptr;     // the surface Memory is lent to
    int PresentCount = 0;
    std::vector<TRect> LastDamage;  // the rectangles of the last Present
  };
  const TWindow* Window(TWindowHandle Handle) const;
  // Back to front: normal windows, then stay-on-top ones, each level in raise order.
  std::vector<TWindowHandle> ZOrder() const;
  // The topmost visible window whose client area or frame contains the screen point.
  TWindowHandle WindowAt(int32_t X, int32_t Y) const;
  // The topmost visible window: it has the keyboard.
  TWindowHandle FocusedWindow() const;
  // The desktop with every visible window, its frame and its presented pixels.
  std::unique_ptr<TBitmap> ComposeScreen() const;

  // Every pixel of every rectangle presented so far, counted once per present: the work
  // of putting frames on show, as a display gets it, which benchmarks set against virtual
  // time.
  uint64_t PresentedPixels() const { return PresentedPixels_; }

  bool CursorVisible() const { return CursorVisible_; }
  bool ScreenSaverRunning() const { return ScreenSaverRunning_; }
  TWindowHandle InputGrab() const { return Grab_; }
  const std::string& ApplicationTitle() const { return ApplicationTitle_; }

 private:
  struct TScripted {
    int64_t Time;
    TInputEvent Event;
    bool ScreenPosition;  // mouse events: X, Y are screen coordinates
  };
  bool Deliver(const TScripted& Scripted, TInputEvent& Event) const;
  void QueueScripted(const TScripted& Scripted);
  TRect OuterBounds(const TWindowParams& Params) const;
  void DrawFrame(TBitmap& Screen, const TWindow& Window) const;
  // New memory of the client area's size for the window, keeping what fits of the old.
  void SizeMemory(TWindow& Window);

  TScreenSize Screen_;
  TRect Primary_;
  int64_t Clock_ = 0;
  int64_t TimerSlack_ = 0;
  int64_t TimerGrid_ = 0;
  int64_t TimeLimit_ = 3600 * 1000;
  std::deque<TScripted> Script_;
  std::map<TWindowHandle, std::unique_ptr<TWindow>> Windows_;
  std::vector<TWindowHandle> RaiseOrder_;  // oldest raise first
  TWindowHandle NextHandle_ = 1;
  std::string ApplicationTitle_;
  std::string RacedTitle_;
  uint64_t HostWindow_ = 0;
  bool RaceLooked_ = false;
  uint64_t PresentedPixels_ = 0;
  bool CursorVisible_ = true;
  bool ScreenSaverRunning_ = false;
  bool QuitAtTimeLimit_ = false;
  TWindowHandle Grab_ = 0;

  friend class THeadlessWorld;
};
