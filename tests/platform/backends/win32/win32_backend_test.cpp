// The Windows backend with real windows: under Wine these need an X display, which
// scripts/windows-test provides (an Xvfb of its own, named in TOLVAN_WINE_DISPLAY).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/win32/Win32Backend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/backends/win32/WindowsApi.h"

namespace {

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

constexpr COLORREF Bgr(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void Fill(TBitmap& bitmap, uint32_t rgb) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap.WritableScanLine(y));
    for (int32_t x = 0; x < bitmap.Width(); ++x) row[x] = rgb;
  }
}

class Win32BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (UnderWine() && std::getenv("TOLVAN_WINE_DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display for Wine: TOLVAN_WINE_DISPLAY is not set (scripts/windows-test sets it)";
    backend_ = std::make_unique<TWin32Backend>();
  }

  TWindowHandle MakeWindow(const TRect& bounds, TWindowBorder border, const std::string& title = "Test window",
                           bool onTop = false) {
    TWindowParams params;
    params.ClientBounds = bounds;
    params.Title = title;
    params.Border = border;
    params.StayOnTop = onTop;
    params.Visible = true;
    return backend_->CreateWindow(params);
  }

  // Everything already queued, without waiting for more.
  std::vector<TInputEvent> Drain() {
    std::vector<TInputEvent> events;
    TInputEvent event;
    while (backend_->WaitEvent(event, backend_->Now())) events.push_back(event);
    return events;
  }

  std::vector<TInputEvent> DrainKind(TInputKind kind) {
    std::vector<TInputEvent> matching;
    for (const TInputEvent& e : Drain())
      if (e.Kind == kind) matching.push_back(e);
    return matching;
  }

  COLORREF PixelOf(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return color;
  }

  // Before the backend, so that it outlives the windows it is lent to.
  TBitmap surface_;
  std::unique_ptr<TWin32Backend> backend_;
};

TEST_F(Win32BackendTest, SaverWindowIsATopMostPopUpOverTheWholeScreen) {
  TScreenSize screen = backend_->ScreenSize();
  ASSERT_GT(screen.Width, 0);
  TWindowHandle window = MakeWindow({0, 0, screen.Width, screen.Height}, TWindowBorder::None, "Saver", true);
  HWND hwnd = backend_->NativeWindow(window);
  ASSERT_NE(hwnd, nullptr);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(r.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  EXPECT_EQ(r.right - r.left, screen.Width);
  EXPECT_EQ(r.bottom - r.top, screen.Height);
}

TEST_F(Win32BackendTest, DialogHasACaptionAndItsClientAreaWhereAsked) {
  const TRect bounds{100, 80, 420, 280};
  HWND hwnd = backend_->NativeWindow(MakeWindow(bounds, TWindowBorder::Dialog, "Dialog"));
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION);
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x, bounds.Left + GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(origin.y, bounds.Top + GetSystemMetrics(SM_YVIRTUALSCREEN));
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, bounds.Width());
  EXPECT_EQ(client.bottom, bounds.Height());
}

TEST_F(Win32BackendTest, PresentShowsOnlyTheDamagedRectangles) {
  TWindowHandle window = MakeWindow({50, 50, 250, 200}, TWindowBorder::None, "Present", true);
  HWND hwnd = backend_->NativeWindow(window);
  backend_->AttachSurface(window, surface_);
  ASSERT_EQ(surface_.Width(), 200);
  ASSERT_EQ(surface_.Height(), 150);
  Fill(surface_, 0x000000);
  backend_->Present(window, TRect{0, 0, 200, 150});
  Drain();
  Fill(surface_, 0xC02010);
  backend_->Present(window, TRect{10, 20, 60, 50});
  EXPECT_EQ(PixelOf(hwnd, 10, 20), Bgr(0xC02010));
  EXPECT_EQ(PixelOf(hwnd, 59, 49), Bgr(0xC02010));
  EXPECT_EQ(PixelOf(hwnd, 60, 49), Bgr(0x000000));
  EXPECT_EQ(PixelOf(hwnd, 150, 100), Bgr(0x000000));
}

// What the system lost comes back from the window's memory, without a present.
// The figures count what was blitted: damage off the window's memory costs nothing, and a
// present with nothing left to show is no present.
TEST_F(Win32BackendTest, PresentStatisticsCountTheBlittedRectanglesAndPixels) {
  TWindowHandle window = MakeWindow({50, 50, 250, 200}, TWindowBorder::None, "Present", true);
  backend_->AttachSurface(window, surface_);
  TWin32PresentStats before = backend_->PresentStats();
  TRegion damage;
  damage.Add(TRect{10, 20, 60, 50});
  damage.Add(TRect{190, 140, 260, 200});  // 10 x 10 of it on the window
  backend_->Present(window, damage);
  backend_->Present(window, TRect{300, 300, 400, 400});
  const TWin32PresentStats& after = backend_->PresentStats();
  EXPECT_EQ(after.Presents - before.Presents, 1u);
  EXPECT_EQ(after.Rects - before.Rects, 2u);
  EXPECT_EQ(after.TotalPixels - before.TotalPixels, uint64_t(50 * 30 + 10 * 10));
}

TEST_F(Win32BackendTest, PaintRestoresFromTheWindowsMemory) {
  TWindowHandle window = MakeWindow({50, 50, 250, 200}, TWindowBorder::None, "Paint", true);
  HWND hwnd = backend_->NativeWindow(window);
  backend_->AttachSurface(window, surface_);
  Fill(surface_, 0x10A040);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(PixelOf(hwnd, 120, 70), Bgr(0x10A040));
}

TEST_F(Win32BackendTest, ResizeLendsNewMemoryAndAsksForARepaint) {
  TWindowHandle window = MakeWindow({0, 0, 100, 100}, TWindowBorder::Dialog, "Resize");
  backend_->AttachSurface(window, surface_);
  Fill(surface_, 0x123456);
  Drain();
  TWindowParams params;
  params.ClientBounds = {0, 0, 300, 120};
  params.Title = "Resize";
  params.Visible = true;
  backend_->UpdateWindow(window, params);
  EXPECT_EQ(surface_.Width(), 300);
  EXPECT_EQ(surface_.Height(), 120);
  // The old pixels are kept where they fit.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(surface_.ScanLine(99))[99], 0x123456u);
  std::vector<TInputEvent> exposes = DrainKind(TInputKind::Expose);
  ASSERT_EQ(exposes.size(), 1u);
  EXPECT_EQ(exposes[0].Window, window);
}

TEST_F(Win32BackendTest, PostedKeysAndCharactersArriveAsEvents) {
  TWindowHandle window = MakeWindow({0, 0, 100, 100}, TWindowBorder::None, "Keys", true);
  HWND hwnd = backend_->NativeWindow(window);
  Drain();
  // A posted WM_KEYDOWN goes through TranslateMessage like a typed one: the letter key types
  // its character; Esc types a control character, which is no Char.
  struct Case {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
    TInputKind kind;
    uint16_t key;
    uint32_t character;
    uint32_t typed;  // the Char that follows, 0 for none
  };
  const Case cases[] = {
      {WM_KEYDOWN, VK_ESCAPE, 0x00010001, TInputKind::KeyDown, VK_ESCAPE, 0, 0},
      {WM_KEYUP, VK_ESCAPE, LPARAM(0xC0010001), TInputKind::KeyUp, VK_ESCAPE, 0, 0},
      {WM_KEYDOWN, 'A', 0x001E0001, TInputKind::KeyDown, 'A', 0, 'a'},
      {WM_KEYDOWN, VK_F1, 0x003B0001, TInputKind::KeyDown, VK_F1, 0, 0},
      {WM_CHAR, 0xE5, 0x001A0001, TInputKind::Char, 0, 0xE5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "message " << c.msg << " wparam " << c.wparam);
    PostMessageW(hwnd, c.msg, c.wparam, c.lparam);
    std::vector<TInputEvent> events = Drain();
    ASSERT_EQ(events.size(), c.typed != 0 ? 2u : 1u);
    EXPECT_EQ(events[0].Kind, c.kind);
    EXPECT_EQ(events[0].Window, window);
    EXPECT_EQ(events[0].Key, c.key);
    EXPECT_EQ(events[0].Char, c.character);
    if (c.typed != 0) {
      EXPECT_EQ(events[1].Kind, TInputKind::Char);
      EXPECT_EQ(events[1].Char, c.typed);
    }
  }
}

TEST_F(Win32BackendTest, CharactersOutsideTheFirstPlaneAndControlCharacters) {
  TWindowHandle window = MakeWindow({0, 0, 100, 100}, TWindowBorder::None, "Chars", true);
  HWND hwnd = backend_->NativeWindow(window);
  Drain();
  // Enter and Esc are their KeyDown only; a character beyond U+FFFF comes in two halves.
  for (WPARAM unit : {WPARAM(0x0D), WPARAM(0x1B), WPARAM(0xD83D), WPARAM(0xDE00)})
    PostMessageW(hwnd, WM_CHAR, unit, 1);
  std::vector<TInputEvent> chars = DrainKind(TInputKind::Char);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].Char, 0x1F600u);
}

TEST_F(Win32BackendTest, MouseButtonsAndPositionsArriveAsEvents) {
  TWindowHandle window = MakeWindow({0, 0, 200, 200}, TWindowBorder::None, "Mouse", true);
  HWND hwnd = backend_->NativeWindow(window);
  Drain();
  PostMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(10, 20));
  PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 40));
  std::vector<TInputEvent> downs = DrainKind(TInputKind::MouseDown);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].Button, mbRight);
  EXPECT_EQ(downs[0].X, 10);
  EXPECT_EQ(downs[0].Y, 20);
  EXPECT_EQ(downs[0].Shift, ssShift | ssRight);
  EXPECT_EQ(downs[1].Button, mbLeft);
  EXPECT_EQ(downs[1].Shift, ssLeft | ssDouble);
}

// The key that ends the saver opens the password prompt: its character, still queued, and
// its release belong to the saver's window and never type into the prompt.
TEST_F(Win32BackendTest, KeysOfTheOldWindowStayAwayFromTheNewFocus) {
  TWindowHandle saver = MakeWindow({0, 0, 200, 200}, TWindowBorder::None, "Saver", true);
  HWND hwnd = backend_->NativeWindow(saver);
  Drain();
  PostMessageW(hwnd, WM_KEYDOWN, 'X', 0x002D0001);
  ASSERT_EQ(DrainKind(TInputKind::KeyDown).size(), 1u);
  PostMessageW(hwnd, WM_CHAR, 'x', 0x002D0001);
  TWindowHandle prompt = MakeWindow({20, 20, 120, 80}, TWindowBorder::Dialog, "Prompt");
  EXPECT_EQ(backend_->FocusWindow(), prompt);
  PostMessageW(backend_->NativeWindow(prompt), WM_KEYUP, 'X', LPARAM(0xC02D0001));
  for (const TInputEvent& e : Drain())
    EXPECT_TRUE(e.Kind != TInputKind::Char && e.Kind != TInputKind::KeyUp) << int(e.Kind);
}

// Closing is the window layer's decision, and the system's own screen saver never starts
// over this program's windows.
TEST_F(Win32BackendTest, CloseAndScreenSaveCommandsGoToTheWindowLayerOnly) {
  TWindowHandle window = MakeWindow({0, 0, 100, 100}, TWindowBorder::None, "Commands", true);
  HWND hwnd = backend_->NativeWindow(window);
  Drain();
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  EXPECT_TRUE(IsWindow(hwnd));
  std::vector<TInputEvent> events = Drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Kind, TInputKind::Close);
  EXPECT_EQ(events[1].Kind, TInputKind::Close);
  EXPECT_EQ(events[2].Kind, TInputKind::SysCommand);
  EXPECT_EQ(events[2].Command, uintptr_t(SC_SCREENSAVE));
  for (const TInputEvent& e : events) EXPECT_EQ(e.Window, window);
}

TEST_F(Win32BackendTest, FindWindowSeesOwnAndOtherProgramsWindowsByTitle) {
  TWindowHandle mine = MakeWindow({0, 0, 100, 100}, TWindowBorder::Dialog, "Tolvan test: mine");
  // What another program's window looks like from here: one this backend did not make.
  HWND other = CreateWindowExW(0, L"STATIC", L"Tolvan test: other", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(backend_->FindWindow("Tolvan test: mine"), mine);
  EXPECT_EQ(backend_->FindWindow("Tolvan test: other"), TWin32Backend::kOtherProcessWindow);
  EXPECT_EQ(backend_->FindWindow("Tolvan test: nobody"), 0u);
  // Other programs find this one's windows with the system's search.
  EXPECT_EQ(FindWindowW(nullptr, L"Tolvan test: mine"), backend_->NativeWindow(mine));
  DestroyWindow(other);
}

TEST_F(Win32BackendTest, HostWindowMustExist) {
  EXPECT_THROW(backend_->UseHostWindow(0), Exception);
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  EXPECT_THROW(backend_->UseHostWindow(uint64_t(uintptr_t(gone))), Exception);
}

// The preview: the screen is the host's client area, the saver's window a child drawn into
// it, and the program ends when the host goes.
TEST_F(Win32BackendTest, DrawsIntoAHostWindowUntilItIsDestroyed) {
  HWND host = CreateWindowExW(0, L"STATIC", L"Host", WS_POPUP | WS_VISIBLE, 30, 30, 160, 120, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  backend_->UseHostWindow(uint64_t(uintptr_t(host)));
  TScreenSize size = backend_->ScreenSize();
  EXPECT_EQ(size.Width, 160);
  EXPECT_EQ(size.Height, 120);
  TWindowHandle window = MakeWindow({0, 0, 160, 120}, TWindowBorder::None, "Saver", true);
  HWND child = backend_->NativeWindow(window);
  EXPECT_EQ(GetParent(child), host);
  backend_->AttachSurface(window, surface_);
  Fill(surface_, 0x3366CC);
  backend_->Present(window, TRect{0, 0, 160, 120});
  EXPECT_EQ(PixelOf(host, 80, 60), Bgr(0x3366CC));
  // A second window covering the screen is an ordinary one.
  EXPECT_EQ(GetParent(backend_->NativeWindow(MakeWindow({0, 0, 160, 120}, TWindowBorder::None))), nullptr);

  DestroyWindow(host);
  EXPECT_EQ(DrainKind(TInputKind::Quit).size(), 1u);
  backend_->DestroyWindow(window);
}

// A window of another program that asks for the dialogs (the display settings), made here.
HWND MakeCallerWindow(int x, int y, int width, int height) {
  return CreateWindowExW(0, L"STATIC", L"Display settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

POINT CentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(Win32BackendTest, DialogsBelongToTheirCallerWhichTakesNoInputWhileOneIsUp) {
  HWND caller = MakeCallerWindow(300, 150, 520, 380);
  ASSERT_NE(caller, nullptr);
  backend_->UseCallerWindow(uint64_t(uintptr_t(caller)));
  // Where the window layer centres it on the screen: the backend puts it over the caller.
  TWindowHandle about = MakeWindow({540, 300, 740, 420}, TWindowBorder::Dialog, "About");
  HWND aboutHwnd = backend_->NativeWindow(about);
  EXPECT_EQ(GetWindow(aboutHwnd, GW_OWNER), caller);
  POINT dialogCentre = CentreOf(aboutHwnd), callerCentre = CentreOf(caller);
  EXPECT_NEAR(dialogCentre.x, callerCentre.x, 1);
  EXPECT_NEAR(dialogCentre.y, callerCentre.y, 1);
  EXPECT_FALSE(IsWindowEnabled(caller));

  // The change-password dialog over the about dialog, and gone again: the caller waits for
  // the last of them.
  TWindowParams password;
  password.ClientBounds = {500, 280, 780, 440};
  password.Title = "Change Password";
  password.Visible = true;
  TWindowHandle second = backend_->CreateWindow(password);
  EXPECT_EQ(GetWindow(backend_->NativeWindow(second), GW_OWNER), caller);
  password.Visible = false;
  backend_->UpdateWindow(second, password);
  EXPECT_FALSE(IsWindowEnabled(caller));

  backend_->DestroyWindow(about);
  EXPECT_TRUE(IsWindowEnabled(caller));
  EXPECT_EQ(GetForegroundWindow(), caller);

  // The saver's own window belongs to no one.
  TWindowHandle saver = MakeWindow({0, 0, 100, 100}, TWindowBorder::None, "Saver", true);
  EXPECT_EQ(GetWindow(backend_->NativeWindow(saver), GW_OWNER), nullptr);
  backend_->DestroyWindow(saver);
  backend_->DestroyWindow(second);
  DestroyWindow(caller);
}

// A stale handle, as a caller that went away leaves: the dialog belongs to the window the user
// is in instead.
TEST_F(Win32BackendTest, ACallerIdThatNamesNoWindowMeansTheForegroundWindow) {
  HWND gone = MakeCallerWindow(10, 10, 100, 100);
  DestroyWindow(gone);
  HWND front = MakeCallerWindow(200, 100, 400, 300);
  SetForegroundWindow(front);
  HWND foreground = GetForegroundWindow();
  ASSERT_EQ(foreground, front) << "the window in front is not the one just brought there";
  backend_->UseCallerWindow(uint64_t(uintptr_t(gone)));
  HWND dialog = backend_->NativeWindow(MakeWindow({0, 0, 200, 100}, TWindowBorder::Dialog, "About"));
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), foreground);
  DestroyWindow(front);
}

// The medallion as the build wrote it from the icon theme's picture: RGBA rows from the top.
std::vector<uint8_t> MedallionPixels(int size) {
  std::string path = std::string(TOLVAN_MEDALLION_DIR) + "/medallion-" + std::to_string(size) + ".rgba";
  if (!path.empty() && path[0] == '/') path = "Z:" + path;  // the Unix root, under Wine
  std::vector<uint8_t> pixels(size_t(size) * size * 4);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  size_t read = std::fread(pixels.data(), 1, pixels.size(), file);
  std::fclose(file);
  if (read != pixels.size()) return {};
  return pixels;
}

// An icon's colour pixels as BGRA rows from the top; empty unless they are Size x Size.
std::vector<uint8_t> IconPixels(HICON icon, int size) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  std::vector<uint8_t> pixels;
  BITMAP bitmap{};
  if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap) != 0 &&
      bitmap.bmWidth == size && bitmap.bmHeight == size) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    pixels.resize(size_t(size) * size * 4);
    HDC dc = GetDC(nullptr);
    if (GetDIBits(dc, info.hbmColor, 0, UINT(size), pixels.data(), &format, DIB_RGB_COLORS) != size) pixels.clear();
    ReleaseDC(nullptr, dc);
  }
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return pixels;
}

// The caption's small icon and the task switcher's large one are each the medallion drawn for
// its size, not one scaled to the other by the system.
TEST_F(Win32BackendTest, DialogsCarryTheMedallionAtBothIconSizes) {
  HWND dialog = backend_->NativeWindow(MakeWindow({100, 100, 300, 200}, TWindowBorder::Dialog, "About"));
  struct Case {
    WPARAM Which;
    int Size;
  };
  for (const Case& c : {Case{ICON_SMALL, 16}, Case{ICON_BIG, 32}}) {
    SCOPED_TRACE(c.Size);
    std::vector<uint8_t> expected = MedallionPixels(c.Size);
    ASSERT_FALSE(expected.empty()) << "the build wrote no medallion pixels in " << TOLVAN_MEDALLION_DIR;
    auto icon = reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, c.Which, 0));
    ASSERT_NE(icon, nullptr);
    std::vector<uint8_t> got = IconPixels(icon, c.Size);
    ASSERT_EQ(got.size(), expected.size()) << "not a " << c.Size << " x " << c.Size << " colour icon";
    int wrong = 0;
    for (size_t i = 0; i < expected.size(); i += 4) {
      int alpha = expected[i + 3];
      if (alpha == 0) continue;
      // Windows hands back the icon's colours as stored; Wine premultiplied by alpha.
      for (int channel = 0; channel < 3; ++channel) {
        int want = expected[i + size_t(channel)], have = got[i + 2 - size_t(channel)];
        if (std::abs(have - want) > 2 && std::abs(have - want * alpha / 255) > 2) ++wrong;
      }
      if (std::abs(got[i + 3] - alpha) > 2) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Win32BackendTest, WaitEndsAtTheDeadlineWithoutInput) {
  Drain();
  TInputEvent event;
  int64_t deadline = backend_->Now() + 20;
  EXPECT_FALSE(backend_->WaitEvent(event, deadline));
  EXPECT_GE(backend_->Now(), deadline);
}

}  // namespace
