#pragma once
// The real program on an X server of its own (Xvfb), driven by xdotool and seen through xwd:
// the fixture of the saver's display tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

inline constexpr const char* kTitle = "Tolvan Hallbrook Screen Saver";

class SaverDisplayTest : public ::testing::Test {
 protected:
  using Clock = std::chrono::steady_clock;

  void SetUp() override {
    std::string missing = MissingProgram({"xdotool", "xwd"});
    if (missing.empty()) missing = MissingForServer();
    if (!missing.empty()) GTEST_SKIP() << missing;
    XdotoolPath = FindProgram("xdotool");
    Xwd = FindProgram("xwd");
    Server = StartServer();
    ASSERT_TRUE(Server->Running()) << "the X server did not start:\n" << Server->Output();
    // The children take this environment: no stored password from the user's own settings.
    char folder[] = "/tmp/tolvan-saver-display-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    Profile = folder;
    setenv("TOLVAN_CONFIG_DIR", Profile.c_str(), 1);
    // Nor the desktop's scale factor, which would enlarge every picture these tests look at.
    unsetenv("GDK_SCALE");
    unsetenv("QT_SCALE_FACTOR");
  }
  // What the server needs and the machine lacks, as a reason to skip; "" when all is there.
  virtual std::string MissingForServer() { return MissingProgram({"Xvfb"}); }
  virtual std::unique_ptr<TXvfb> StartServer() { return std::make_unique<TXvfb>(1280, 1024); }

  void TearDown() override {
    unsetenv("TOLVAN_CONFIG_DIR");
    std::error_code ignored;
    if (!Profile.empty()) std::filesystem::remove_all(Profile, ignored);
  }

  std::string Xdotool(const std::string& arguments) {
    return CommandOutput("DISPLAY=" + Server->Display() + " " + XdotoolPath + " " + arguments + " 2>/dev/null");
  }

  // The saver window's id once it is mapped, or "" after the timeout.
  std::string WaitForWindow(std::chrono::milliseconds Timeout) { return WaitForWindowNamed(kTitle, Timeout); }

  // The id of a mapped window with exactly this title once there is one, or "" after the
  // timeout.
  std::string WaitForWindowNamed(const std::string& Title, std::chrono::milliseconds Timeout) {
    auto until = Clock::now() + Timeout;
    while (Clock::now() < until) {
      std::string id = VisibleWindowNamed(Title);
      if (!id.empty()) return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  std::string VisibleWindowNamed(const std::string& Title) {
    std::string id = Xdotool("search --onlyvisible --name '^" + Title + "$'");
    return id.substr(0, id.find('\n'));
  }
  // True once no mapped window has this title; false when one is still there at the timeout.
  bool WaitUntilGone(const std::string& Title, std::chrono::milliseconds Timeout) {
    auto until = Clock::now() + Timeout;
    while (Clock::now() < until) {
      if (VisibleWindowNamed(Title).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The window's place and size on the screen, from xdotool.
  struct TGeometry {
    int X = -1, Y = -1, Width = 0, Height = 0;
  };
  TGeometry GeometryOf(const std::string& Window) {
    TGeometry g;
    std::string shell = Xdotool("getwindowgeometry --shell " + Window);
    auto value = [&](const char* name) {
      size_t at = shell.find(std::string(name) + "=");
      return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + std::strlen(name) + 1);
    };
    g.X = value("X");
    g.Y = value("Y");
    g.Width = value("WIDTH");
    g.Height = value("HEIGHT");
    return g;
  }

  // What another client finds when it asks for the keyboard and the pointer, and whether the
  // cursor shows: "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor hidden"; "" where
  // the checker was not built.
  std::string GrabState() {
#ifdef X11_GRAB_CHECK
    std::string state;
    RunProgram({X11_GRAB_CHECK}, Server->Display(), std::chrono::seconds(10), &state);
    return state;
#else
    return "";
#endif
  }
  // Until the program holds the keyboard, a key goes to whatever had it before; on a loaded
  // machine that can be a while after the window shows. Where the checker was not built, a
  // second's wait stands in.
  bool WaitForKeyboardGrab(std::chrono::seconds Timeout) {
    for (auto until = Clock::now() + Timeout; Clock::now() < until;) {
      std::string state = GrabState();
      if (state.empty()) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return true;
      }
      if (state.rfind("keyboard AlreadyGrabbed", 0) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void ExpectGrabState(const std::string& Expected, const char* When) {
    std::string state = GrabState();
    if (!state.empty()) {
      EXPECT_EQ(state, Expected) << When;
    }
  }

  std::optional<TScreenshot> Screenshot() {
    std::string file = Profile + "/screen.xwd";
    std::string command =
        "DISPLAY=" + Server->Display() + " " + Xwd + " -root -silent -out " + file + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return ReadXwd(file);
  }

  // Milliseconds from now until the program ends with exit code 0; -1 otherwise.
  long EndsWithinTenSeconds(TChild& Saver) {
    auto start = Clock::now();
    std::optional<int> code = Saver.Wait(std::chrono::seconds(10));
    if (code != 0) return -1;
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }

  std::string XdotoolPath;
  std::string Xwd;
  std::string Profile;
  std::unique_ptr<TXvfb> Server;
};

inline int Count(const TScreenshot& Shot, int X0, int Y0, int X1, int Y1, bool (*Test)(uint32_t)) {
  int count = 0;
  for (int y = Y0; y < Y1; ++y)
    for (int x = X0; x < X1; ++x) count += Test(Shot.At(x, y));
  return count;
}

inline int R(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int G(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int B(uint32_t p) { return int(p & 0xFF); }
