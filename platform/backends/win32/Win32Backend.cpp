#include "platform/backends/win32/Win32Backend.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/WideText.h"
#include "platform/backends/win32/WindowsApi.h"

TWin32Backend::TWin32Backend() {
  // The saver's animation steps every 50 ms; at the default 15.6 ms resolution its waits
  // would end up to a tick late and the steps would stutter.
  timeBeginPeriod(1);
  ReadScreen();
}

TWin32Backend::~TWin32Backend() {
  SetInputGrab(0);
  if (ScreenSaverRunning_) SetScreenSaverRunning(false);
  SetCursorVisible(true);
  for (auto& [handle, window] : Windows_) {
    if (window.Attached != nullptr) window.Attached->TakeBackPixels();
    HWND hwnd = window.Hwnd;
    window.Hwnd = nullptr;
    if (hwnd != nullptr) LetGo(hwnd, window.Owned, window.Params.Visible, [](HWND gone) { ::DestroyWindow(gone); });
    window.Params.Visible = false;
    FreeMemory(window);
  }
  Windows_.Clear();
  timeEndPeriod(1);
}

// Windows' coordinates put 0,0 at the primary monitor's top-left corner; monitors to its left
// or above have negative ones. Ours start at the virtual screen's corner.
void TWin32Backend::ScreenOrigin(int32_t& X, int32_t& Y) const {
  X = GetSystemMetrics(SM_XVIRTUALSCREEN);
  Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
}

bool TWin32Backend::ReadScreen() {
  int32_t x = 0, y = 0;
  ScreenOrigin(x, y);
  TScreenSize size{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  TRect primary{-x, -y, -x + GetSystemMetrics(SM_CXSCREEN), -y + GetSystemMetrics(SM_CYSCREEN)};
  bool changed = size.Width != Screen_.Width || size.Height != Screen_.Height || primary != Primary_;
  Screen_ = size;
  Primary_ = primary;
  return changed;
}

TScreenSize TWin32Backend::HostSize() const {
  RECT r{};
  if (Host_ == nullptr || !GetClientRect(Host_, &r)) return {};
  return {r.right - r.left, r.bottom - r.top};
}

TScreenSize TWin32Backend::ScreenSize() const {
  if (Host_ != nullptr) return HostSize();
  return Screen_;
}

TRect TWin32Backend::PrimaryArea() const {
  if (Host_ != nullptr) {
    TScreenSize size = HostSize();
    return {0, 0, size.Width, size.Height};
  }
  return Primary_;
}

int64_t TWin32Backend::Now() { return int64_t(GetTickCount64()); }

TWindowHandle TWin32Backend::HandleOf(HWND__* Hwnd) const {
  if (Hwnd == nullptr) return 0;
  return Windows_.HandleWhere([&](const TWindow& window) { return window.Hwnd == Hwnd; });
}

HWND__* TWin32Backend::NativeWindow(TWindowHandle Window) const {
  const TWindow* window = Find(Window);
  return window != nullptr ? window->Hwnd : nullptr;
}

// The claims find other instances by title even while they show no window of it; the
// system's own search finds every other program's top-level window.
TWindowHandle TWin32Backend::FindWindow(const std::string& Title) {
  if (TWindowHandle found = Titles_.Find(Title)) return found;
  std::optional<std::wstring> wide = WideFromUtf8(Title);
  HWND other = wide ? ::FindWindowW(nullptr, wide->c_str()) : nullptr;
  if (other == nullptr) return 0;
  TWindowHandle mine = HandleOf(other);
  return mine != 0 ? mine : kOtherProcessWindow;
}

void TWin32Backend::SetApplicationTitle(const std::string& Title) { Titles_.SetApplicationTitle(Title); }

bool TWin32Backend::ClaimApplicationTitle(const std::string& Title) {
  return Titles_.ClaimApplicationTitle(Title);
}

void TWin32Backend::UseHostWindow(uint64_t Window) {
  HWND host = reinterpret_cast<HWND>(uintptr_t(Window));
  if (Window == 0 || !IsWindow(host)) throw Exception("no window " + std::to_string(Window) + " to draw into");
  Host_ = host;
  HostGone_ = false;
}

void TWin32Backend::UseCallerWindow(uint64_t Window) { Caller_.Use(Window); }

bool TWin32Backend::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  ScreenSaverRunning_ = Running;
  BOOL old = FALSE;
  SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, Running ? TRUE : FALSE, &old, 0);
  if (!Running) SetInputGrab(0);
  return previous;
}

// ShowCursor keeps a count per thread; the backend moves it by one at most.
void TWin32Backend::SetCursorVisible(bool Visible) {
  if (Visible == !CursorHidden_) return;
  CursorHidden_ = !Visible;
  ShowCursor(Visible ? TRUE : FALSE);
}

// Windows has no keyboard grab for a program; the grabbing window is kept the program's
// topmost and the active one, so that the password prompt comes above the stay-on-top saver.
void TWin32Backend::SetInputGrab(TWindowHandle Window) {
  if (Window == Grab_) return;
  TWindowHandle previous = Grab_;
  Grab_ = Window;
  if (TWindow* old = Find(previous); old != nullptr && old->Hwnd != nullptr) ApplyStayOnTop(previous, *old);
  TWindow* now = Find(Window);
  if (now == nullptr || now->Hosted || now->Hwnd == nullptr) {
    Grab_ = 0;
    return;
  }
  ApplyStayOnTop(Window, *now);
  RaiseWindow(Window);
}

std::optional<int> TWin32Backend::SystemMessageBox(const std::string& Text, const std::string& Caption,
                                                   uint32_t Flags) {
  HWND owner = NativeWindow(Input_.Focus());
  int answer = ::MessageBoxW(owner, WideFromUtf8(Text).value_or(L"").c_str(),
                             WideFromUtf8(Caption).value_or(L"").c_str(),
                             UINT(Flags) | MB_TOPMOST | MB_SETFOREGROUND);
  // Keys typed into the box are the box's: none of them reaches the window below.
  Input_.KeysChangedHands([this](TKeyGate& gate) { DiscardQueuedKeys(gate); });
  return answer == 0 ? IDOK : answer;
}
