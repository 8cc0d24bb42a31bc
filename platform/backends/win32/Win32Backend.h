#pragma once
// The Windows backend: real windows through the Win32 API. Each window's pixels are a DIB
// section that the form draws into; a present blits only the damaged rectangles from it, and
// WM_PAINT repaints from the same memory without asking the window layer.
//
// The screen is Windows' virtual screen (every monitor), moved so that its top-left corner
// is 0,0. Timers are the window layer's own deadlines: the message loop sleeps in
// MsgWaitForMultipleObjectsEx until the next one or until a message comes.
//
// One class in several files, by job: Win32Backend.cpp (the screen, titles, the host window,
// the screen-saver flag, cursor and grab, message boxes), Win32Windows.cpp (making, placing
// and destroying windows), Win32Events.cpp (the message loop, input and the window
// procedure) and Win32Presenter.cpp (the pixel memory and presents).
//
// <windows.h> stays out of this header: its VK_ and SC_ macros clash with the window layer's
// constants.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backends/common/InputQueue.h"
#include "platform/backends/common/WindowTable.h"
#include "platform/backends/win32/Win32CallerWindow.h"
#include "platform/backends/win32/Win32Icons.h"
#include "platform/system/TitleClaims.h"
#include "platform/ui/Backend.h"

struct HWND__;
struct HDC__;
struct HBITMAP__;

// Registers "win32" with the backend registry.
void RegisterWin32Backend();

class TWin32Backend : public TCustomBackend {
 public:
  TWin32Backend();
  ~TWin32Backend() override;
  TWin32Backend(const TWin32Backend&) = delete;
  TWin32Backend& operator=(const TWin32Backend&) = delete;

  const char* Name() const override { return "win32"; }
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
  // The system's timer runs at 1 ms while the backend exists; ticks due within 4 ms of each
  // other still share one wake-up.
  int64_t TimerSlack() const override { return 4; }
  // Timers start on a 50 ms grid, so that those of related rates share wake-ups.
  int64_t TimerGrid() const override { return 50; }
  bool WaitEvent(TInputEvent& Event, int64_t Deadline) override;
  TWindowHandle FindWindow(const std::string& Title) override;
  void SetApplicationTitle(const std::string& Title) override;
  bool ClaimApplicationTitle(const std::string& Title) override;
  void UseHostWindow(uint64_t Window) override;
  void UseCallerWindow(uint64_t Window) override;
  bool SetScreenSaverRunning(bool Running) override;
  void SetInputGrab(TWindowHandle Window) override;
  std::optional<int> SystemMessageBox(const std::string& Text, const std::string& Caption,
                                      uint32_t Flags) override;

  // The window's HWND, for tests and for code that hands it to the system; null for none.
  HWND__* NativeWindow(TWindowHandle Window) const;
  TWindowHandle FocusWindow() const { return Input_.Focus(); }

  // FindWindow's answer for a window of another program, another running instance, or this
  // program's own application title.
  static constexpr TWindowHandle kOtherProcessWindow = TTitleClaims::kOtherProcess;

  // The window procedure's way in; Win32Events.cpp.
  intptr_t HandleMessage(HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam);

 private:
  struct TWindow {
    HWND__* Hwnd = nullptr;  // null once the system destroyed it (a host window's child)
    TWindowParams Params;
    TBitmap* Attached = nullptr;
    // The memory lent to Attached: a top-down 32-bit DIB section selected into MemoryDc.
    HBITMAP__* Dib = nullptr;
    HDC__* MemoryDc = nullptr;
    void* PreviousBitmap = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Hosted = false;  // a child of the host window, which belongs to another program
    bool Owned = false;   // a dialog owned by the caller window
  };

  TWindow* Find(TWindowHandle Window) { return Windows_.Find(Window); }
  const TWindow* Find(TWindowHandle Window) const { return Windows_.Find(Window); }
  TWindowHandle HandleOf(HWND__* Hwnd) const;
  // The virtual screen's top-left corner in Windows' coordinates.
  void ScreenOrigin(int32_t& X, int32_t& Y) const;
  // True when the screen's size or primary monitor differ from those last read.
  bool ReadScreen();
  TScreenSize HostSize() const;

  HWND__* MakeNativeWindow(const TWindowParams& Params, HWND__* Parent);
  void ApplyPlacement(TWindow& Window);
  void ApplyStayOnTop(TWindowHandle Handle, TWindow& Window);
  void ShowAndFocus(TWindowHandle Handle, TWindow& Window);
  void MoveFocus(TWindowHandle Window);
  // Hides or destroys a window (Hwnd, shown until now when WasShown) through Remove; the
  // caller takes input again and is activated when it was the last of its dialogs shown.
  void LetGo(HWND__* Hwnd, bool Owned, bool WasShown, void (*Remove)(HWND__*));
  // The key messages the system still holds.
  void DiscardQueuedKeys(TKeyGate& Gate);

  // Makes the window's memory at Width x Height and lends it, the old pixels copied in where
  // they fit; Expose follows unless the surface is just being attached.
  void Lend(TWindowHandle Handle, TWindow& Window, int32_t Width, int32_t Height, bool Attaching);
  static void FreeMemory(TWindow& Window);
  void Paint(TWindow& Window);

  // The host window's end and size, looked at on every wake-up while there is one.
  void WatchHost();

  void TranslateKey(TWindowHandle Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  void TranslateChar(TWindowHandle Handle, uintptr_t WParam);
  void TranslateMouse(TWindowHandle Handle, uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  bool TranslateSysCommand(TWindowHandle Handle, uintptr_t WParam);
  void Push(const TInputEvent& Event) { Input_.Push(Event); }

  TWindowTable<TWindow> Windows_;
  TWindowHandle Grab_ = 0;
  bool ScreenSaverRunning_ = false;
  bool CursorHidden_ = false;
  uint16_t HighSurrogate_ = 0;  // the first half of a character typed as two WM_CHARs
  TTitleClaims Titles_;
  TInputQueue Input_;
  HWND__* Host_ = nullptr;
  bool HostGone_ = false;
  TScreenSize Screen_;
  TRect Primary_;
  TWin32CallerWindow Caller_;
  TWin32Icons Icons_;
};
