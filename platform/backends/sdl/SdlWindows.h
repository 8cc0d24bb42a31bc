#pragma once
// The backend's SDL windows by handle: made, changed, placed (full screen on one monitor,
// or a borderless window over several), shown, raised and destroyed, with what the window
// manager reads from them (X11WindowProperties.h). The pixels of a window are
// TSdlPresenter's business and the keyboard's focus TSdlInput's; the backend ties them.

#include <cstdint>

#include "platform/backends/common/WindowTable.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/backends/sdl/X11WindowProperties.h"
#include "platform/ui/Backend.h"

// What a window is placed on: the screen, and whether it is made of several monitors, which
// SDL's full screen would not cover.
struct TSdlScreen {
  TScreenSize Size;
  bool SeveralMonitors = false;
};

// A borderless window over the whole screen: the saver's, which a host window takes in.
bool CoversScreen(const TWindowParams& Params, const TScreenSize& Screen);

class TSdlWindows {
 public:
  using TWindow = TSdlWindow;

  TSdlWindows() = default;
  TSdlWindows(const TSdlWindows&) = delete;
  TSdlWindows& operator=(const TSdlWindows&) = delete;

  // A window of the program, placed, still hidden whatever Params say (Show maps it).
  // Raises Exception when SDL cannot make it.
  TWindowHandle Create(const TWindowParams& Params, const TSdlScreen& Screen);
  // A window that draws into a window of another program (0: the root window).
  TWindowHandle CreateHosted(uint64_t HostWindow, const TWindowParams& Params);
  // Title, frame, stay-on-top and placement as Params say; OnTop is whether the window must
  // stay above the others now, which a grab asks for too. Visibility is Show's and Hide's,
  // and a hosted window only keeps Params: the rest is its owner's.
  void Update(TWindow& Window, const TWindowParams& Params, const TSdlScreen& Screen, bool OnTop);
  // Maps the window, brings it to the front and asks for the keyboard: without a window
  // manager nobody else gives a new window the keyboard.
  void Show(TWindow& Window);
  void Hide(TWindow& Window);
  void Raise(TWindow& Window);
  void SetOnTop(TWindow& Window, bool OnTop);
  void Destroy(TWindowHandle Window);
  // Every window goes at once, when the backend ends.
  void DestroyAll();

  TWindow* Find(TWindowHandle Window) { return Table_.Find(Window); }
  const TWindow* Find(TWindowHandle Window) const { return Table_.Find(Window); }
  // The window SDL knows by this id; 0 when it is none of these.
  TWindowHandle HandleOf(uint32_t SdlWindowId) const;
  // The window drawn into the host window; 0 when there is none.
  TWindowHandle Hosted() const;

  auto begin() { return Table_.begin(); }
  auto end() { return Table_.end(); }
  auto begin() const { return Table_.begin(); }
  auto end() const { return Table_.end(); }

 private:
  void Place(TWindow& Window, const TWindowParams& Params, const TSdlScreen& Screen);

  TWindowTable<TWindow> Table_;
  TX11WindowProperties Properties_;
};
