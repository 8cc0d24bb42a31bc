// tolvan.scr started as Windows starts a screen saver, under Wine on the X display of
// scripts/windows-test: the saver over the whole screen, a second start beside it, the
// dialogs, a password set in the change-password dialog, and the preview in another
// program's window (preview_host, which says what it checks there). Each test has a settings
// folder of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PasswordStore.h"
#include "tests/app/windows/ChildProcess.h"
#include "tests/app/windows/MessagePump.h"
#include "tests/app/windows/ScreenCapture.h"

namespace {

constexpr DWORD kWindowLimitMs = 60000;
constexpr DWORD kEndLimitMs = 30000;

// The build's paths are the Unix ones; Wine shows the Unix root as drive Z:.
std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return path;
}

class TProcess {
 public:
  explicit TProcess(const std::string& commandLine) {
    Process_ = StartWithOurOutput(commandLine, &Id_);
  }
  ~TProcess() {
    if (Process_ == nullptr) return;
    if (Running()) TerminateProcess(Process_, 1);
    CloseHandle(Process_);
  }
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  bool Started() const { return Process_ != nullptr; }
  DWORD Id() const { return Id_; }
  bool Running() const { return Process_ != nullptr && WaitForSingleObject(Process_, 0) == WAIT_TIMEOUT; }
  // The exit code, once it ended within Ms milliseconds.
  std::optional<DWORD> WaitForEnd(DWORD Ms) const {
    if (Process_ == nullptr || WaitForSingleObject(Process_, Ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(Process_, &code);
    return code;
  }

 private:
  HANDLE Process_ = nullptr;
  DWORD Id_ = 0;
};

std::string Scr() { return "\"" + WindowsPath(TOLVAN_SCR) + "\""; }

// The visible top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD processId) {
  struct TSearch {
    DWORD Id;
    std::vector<HWND> Found;
  } search{processId, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->Id && IsWindowVisible(hwnd)) s->Found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// The visible window of the process that Wanted picks, once the process shows it.
HWND WaitForWindow(const TProcess& process, const std::function<bool(HWND)>& Wanted) {
  for (DWORD waited = 0; waited < kWindowLimitMs && process.Running(); waited += 100) {
    for (HWND hwnd : WindowsOf(process.Id()))
      if (Wanted(hwnd)) return hwnd;
    Sleep(100);
  }
  return nullptr;
}

HWND WaitForWindow(const TProcess& process, const wchar_t* title) {
  return WaitForWindow(process, [title](HWND hwnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return std::wstring(text) == title;
  });
}

// Keys as the keyboard gives them, to the window that has the keyboard.
void Send(std::vector<INPUT> inputs) { SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)); }
INPUT KeyInput(WORD key, WORD unicode, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = unicode;
  input.ki.dwFlags = flags;
  return input;
}
void PressKey(WORD key) { Send({KeyInput(key, 0, 0), KeyInput(key, 0, KEYEVENTF_KEYUP)}); }
void TypeText(const std::string& text) {
  for (char c : text)
    Send({KeyInput(0, WORD(uint8_t(c)), KEYEVENTF_UNICODE), KeyInput(0, WORD(uint8_t(c)), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)});
}

std::string Utf8(const wchar_t* text) {
  char narrow[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof(narrow), nullptr, nullptr);
  return narrow;
}

// Two messages the window's thread must answer in turn: whatever was sent before them has
// been through the program's own loop when the second returns.
void RoundTrip(HWND hwnd) {
  DWORD_PTR result = 0;
  for (int i = 0; i < 2; ++i) SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
}

class ScrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TOLVAN_WINE_DISPLAY") == nullptr)
      GTEST_SKIP() << "no X display for Wine: TOLVAN_WINE_DISPLAY is not set (scripts/windows-test sets it)";
    // The programs started here inherit it, and the password store here reads it.
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    settings_ = std::string(temp) + "tolvan-scr-test-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(settings_.c_str(), nullptr);
    _putenv_s("TOLVAN_CONFIG_DIR", settings_.c_str());
    // The runtime keeps a wide copy of the environment too, which the settings code reads.
    _wputenv_s(L"TOLVAN_CONFIG_DIR", std::wstring(settings_.begin(), settings_.end()).c_str());
  }
  void TearDown() override {
    if (settings_.empty()) return;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((settings_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((settings_ + "\\" + found.cFileName).c_str());
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(settings_.c_str());
  }

  std::string settings_;
};

TEST_F(ScrTest, SaverCoversTheScreenKeepsOthersOutAndEndsOnAKey) {
  TProcess saver(Scr() + " /s");
  ASSERT_TRUE(saver.Started());
  HWND window = WaitForWindow(saver, L"Tolvan Hallbrook Screen Saver");
  ASSERT_NE(window, nullptr) << "no saver window";
  EXPECT_EQ(WindowsOf(saver.Id()).size(), 1u);
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  EXPECT_TRUE(EqualRect(&bounds, &screen)) << bounds.left << "," << bounds.top << " " << bounds.right << ","
                                           << bounds.bottom;

  // The scene: the marble everywhere but the titles, the logo and the rule lines.
  double marble = 0;
  std::vector<uint32_t> shot;
  // A loaded machine can take many seconds between the window showing and Wine's display
  // holding its first frame.
  for (DWORD waited = 0; waited < kWindowLimitMs && marble <= 0.8; waited += 100) {
    shot = CaptureScreen(screen);
    marble = MarbleShare(shot);
    if (marble <= 0.8) Sleep(100);
  }
  EXPECT_GT(marble, 0.8) << shot.size() << " pixels read, the middle one " << std::hex
                         << (shot.empty() ? 0 : shot[shot.size() / 2]);

  TProcess second(Scr() + " /S");
  EXPECT_EQ(second.WaitForEnd(kEndLimitMs), std::optional<DWORD>(0)) << "a second saver did not end at once";

  // Closing is refused, the system's own screen saver is not started over it.
  SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_NORMAL, 10000, nullptr);
  SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0, SMTO_NORMAL, 10000, nullptr);
  RoundTrip(window);
  EXPECT_TRUE(saver.Running());
  EXPECT_TRUE(IsWindowVisible(window));

  PostMessageW(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
  EXPECT_EQ(saver.WaitForEnd(kEndLimitMs), std::optional<DWORD>(0)) << "the saver did not end on a key";
}

TEST_F(ScrTest, DialogModesShowTheirDialog) {
  struct Case {
    const char* Arguments;
    const wchar_t* Title;
  };
  const Case cases[] = {
      {"/c:1234", L"About"},
      {"", L"About"},
      {"/a 1234", L"Change Password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    TProcess dialog(Scr() + " " + c.Arguments);
    ASSERT_TRUE(dialog.Started());
    HWND window = WaitForWindow(dialog, c.Title);
    ASSERT_NE(window, nullptr) << "no dialog";
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION);
    // A saver started beside a dialog ends at once.
    TProcess saver(Scr() + " /s");
    EXPECT_EQ(saver.WaitForEnd(kEndLimitMs), std::optional<DWORD>(0));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.WaitForEnd(kEndLimitMs), std::optional<DWORD>(0));
  }
}

// What the user does on first use: no old password, the new one twice, OK, and OK on the
// system's message box that says it is changed.
TEST_F(ScrTest, PasswordSetInTheDialogIsStoredHashed) {
  TProcess dialog(Scr() + " /a");
  HWND window = WaitForWindow(dialog, L"Change Password");
  ASSERT_NE(window, nullptr) << "no dialog";
  // Keys queued before the dialog has the keyboard would be dropped with the old focus's.
  RoundTrip(window);
  ASSERT_EQ(GetForegroundWindow(), window);
  PressKey(VK_TAB);
  TypeText("Marble 7");
  PressKey(VK_TAB);
  TypeText("Marble 7");
  PressKey(VK_RETURN);
  HWND box = WaitForWindow(dialog, [](HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return std::wstring(name) == L"#32770";
  });
  ASSERT_NE(box, nullptr) << "no message box";
  wchar_t said[256] = {};
  GetDlgItemTextW(box, 0xFFFF, said, 256);  // the message box's text
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dialog.WaitForEnd(kEndLimitMs), std::optional<DWORD>(0));

  std::string stored = ReadStoredPassword();
  EXPECT_TRUE(IsHashedPassword(stored)) << "stored \"" << stored << "\"; the box said \"" << Utf8(said) << "\"";
  EXPECT_TRUE(PasswordMatches("Marble 7", stored));
  EXPECT_FALSE(PasswordMatches("marble 7", stored));
}

TEST_F(ScrTest, PreviewDrawsIntoTheGivenWindowAndEndsWithIt) {
  TProcess host("\"" + WindowsPath(PREVIEW_HOST) + "\" " + Scr());
  ASSERT_TRUE(host.Started());
  EXPECT_EQ(host.WaitForEnd(2 * kWindowLimitMs), std::optional<DWORD>(0)) << "preview_host failed (see its output)";
}

}  // namespace

namespace {

// What a message box says: the text of its children (the line, the button).
std::wstring BoxText(HWND box) {
  std::wstring text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lParam) -> BOOL {
        wchar_t part[512] = {};
        GetWindowTextW(child, part, 512);
        *reinterpret_cast<std::wstring*>(lParam) += std::wstring(part) + L"\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

bool IsDialogBox(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return std::wstring(name) == L"#32770";
}

// A start-up error: the dialogs' switches show the Linux line in a box and end with its code
// once the box is answered; a preview (started by the system) shows none and ends at once, and
// so does a dialog's switch with the variable for scripts set.
TEST_F(ScrTest, StartupErrorsShowABoxOnlyToSomeoneWaiting) {
  TProcess dialog(Scr() + " /c:notanumber");
  ASSERT_TRUE(dialog.Started());
  HWND box = WaitForWindow(dialog, IsDialogBox);
  ASSERT_NE(box, nullptr) << "no message box";
  EXPECT_NE(BoxText(box).find(L"tolvan-saver: /c is not a window id: \"notanumber\""), std::wstring::npos)
      << Utf8(BoxText(box).c_str());
  EXPECT_TRUE(dialog.Running()) << "it ended before the box was answered";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dialog.WaitForEnd(kEndLimitMs), std::optional<DWORD>(1));

  TProcess preview(Scr() + " /p notanumber");
  EXPECT_EQ(preview.WaitForEnd(kEndLimitMs), std::optional<DWORD>(1)) << "a box waits for nobody";

  _putenv_s("TOLVAN_NO_ERROR_BOXES", "1");
  TProcess scripted(Scr() + " /a window");
  std::optional<DWORD> code = scripted.WaitForEnd(kEndLimitMs);
  _putenv_s("TOLVAN_NO_ERROR_BOXES", "");
  EXPECT_EQ(code, std::optional<DWORD>(1)) << "a box despite TOLVAN_NO_ERROR_BOXES";
}

}  // namespace

namespace {

POINT CentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The display settings' way: the dialog's switch names their window, which owns the dialog,
// has it centred over itself and takes no input until it is gone.
TEST_F(ScrTest, DialogsBelongToTheWindowThatAskedForThem) {
  HWND caller = CreateWindowExW(0, L"STATIC", L"Display settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 380, 140,
                                560, 420, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(caller, nullptr);
  const std::string id = std::to_string(uintptr_t(caller));
  struct Case {
    std::string Arguments;
    const wchar_t* Title;
  };
  for (const Case& c : {Case{"/c:" + id, L"About"}, Case{"/a " + id, L"Change Password"}}) {
    SCOPED_TRACE(c.Arguments);
    TProcess dialog(Scr() + " " + c.Arguments);
    ASSERT_TRUE(dialog.Started());
    HWND window = nullptr;
    PumpMessages(kWindowLimitMs, [&] {
      for (HWND hwnd : WindowsOf(dialog.Id())) {
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (std::wstring(text) == c.Title) window = hwnd;
      }
      return window != nullptr || !dialog.Running();
    });
    ASSERT_NE(window, nullptr) << "no dialog";
    EXPECT_EQ(GetWindow(window, GW_OWNER), caller);
    POINT dialogCentre = CentreOf(window), callerCentre = CentreOf(caller);
    EXPECT_NEAR(dialogCentre.x, callerCentre.x, 2);
    EXPECT_NEAR(dialogCentre.y, callerCentre.y, 2);
    EXPECT_TRUE(PumpMessages(kEndLimitMs, [&] { return !IsWindowEnabled(caller); })) << "the caller still takes input";

    PostMessageW(window, WM_CLOSE, 0, 0);
    std::optional<DWORD> code;
    PumpMessages(kEndLimitMs, [&] { return (code = dialog.WaitForEnd(0)).has_value(); });
    EXPECT_EQ(code, std::optional<DWORD>(0));
    EXPECT_TRUE(IsWindowEnabled(caller)) << "the caller was left disabled";
  }
  DestroyWindow(caller);
}

}  // namespace
