#pragma once
// The Windows backend: real windows through the Win32 API. It holds the windows by handle
// and routes the system's messages among the objects that do the work, each in files of its
// own: the screen and a host window (Win32Screen), the system's windows (Win32NativeWindow,
// Win32WindowClass), their pixel memory and presents (Win32Presenter), input
// (Win32Input), the window that asked for the dialogs (Win32CallerWindow) and the icons
// (Win32Icons).
//
// Timers are the window layer's own deadlines: the message loop sleeps in
// MsgWaitForMultipleObjectsEx until the next one or until a message comes.
//
// <windows.h> stays out of this header: its VK_ and SC_ macros clash with the window layer's
// constants.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backends/common/WindowTable.h"
#include "platform/backends/win32/Win32CallerWindow.h"
#include "platform/backends/win32/Win32Icons.h"
#include "platform/backends/win32/Win32Input.h"
#include "platform/backends/win32/Win32Presenter.h"
#include "platform/backends/win32/Win32Screen.h"
#include "platform/backends/win32/Win32Window.h"
#include "platform/backends/win32/Win32WindowClass.h"
#include "platform/system/TitleClaims.h"
#include "platform/ui/Backend.h"

// Registers "win32" with the backend registry.
void RegisterWin32Backend();

class TWin32Backend : public TCustomBackend, private TWin32MessageSink {
 public:
  TWin32Backend();
  ~TWin32Backend() override;
  TWin32Backend(const TWin32Backend&) = delete;
  TWin32Backend& operator=(const TWin32Backend&) = delete;

  const char* Name() const override { return "win32"; }
  TScreenSize ScreenSize() const override { return Screen_.Size(); }
  TRect PrimaryArea() const override { return Screen_.PrimaryArea(); }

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
  const TWin32PresentStats& PresentStats() const { return Presenter_.Stats(); }

  // FindWindow's answer for a window of another program, another running instance, or this
  // program's own application title.
  static constexpr TWindowHandle kOtherProcessWindow = TTitleClaims::kOtherProcess;

 private:
  intptr_t HandleMessage(HWND__* Hwnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam) override;

  TWindowHandle HandleOf(HWND__* Hwnd) const;
  void ApplyStayOnTop(TWindowHandle Handle, TWin32Window& Window);
  void ShowAndFocus(TWindowHandle Handle, TWin32Window& Window);
  // Hides or destroys a window (Hwnd, shown until now when WasShown) through Remove; the
  // caller takes input again and is activated when it was the last of its dialogs shown.
  void LetGo(HWND__* Hwnd, bool Owned, bool WasShown, void (*Remove)(HWND__*));
  // New memory of Width x Height for the window; Expose follows unless the surface is just
  // being attached.
  void Lend(TWindowHandle Handle, TWin32Window& Window, int32_t Width, int32_t Height, bool Attaching);
  // The host window's end and size, looked at on every wake-up while there is one.
  void WatchHost();
  void PushQuit();

  TWindowTable<TWin32Window> Windows_;
  TWindowHandle Grab_ = 0;
  bool ScreenSaverRunning_ = false;
  bool CursorHidden_ = false;
  TTitleClaims Titles_;
  TWin32Screen Screen_;
  TWin32Presenter Presenter_;
  TWin32Input Input_;
  TWin32CallerWindow Caller_;
  TWin32Icons Icons_;
};
