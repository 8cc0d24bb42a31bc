// The real program drawing into a window it is handed, as XScreenSaver and its settings
// dialog hand one over, and the program when the X server goes away under it.

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/display/SaverDisplayFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

bool Grey(uint32_t p) { return R(p) > 150 && std::abs(R(p) - B(p)) < 40 && std::abs(R(p) - G(p)) < 40; }
bool Red(uint32_t p) { return R(p) > 180 && G(p) < 60 && B(p) < 60; }
bool Blue(uint32_t p) { return B(p) > 150 && R(p) < 80 && G(p) < 80; }
bool NotBlack(uint32_t p) { return p != 0; }

struct TArea {
  int X0, Y0, X1, Y1;
};

int Count(const TScreenshot& Shot, const TArea& A, bool (*Test)(uint32_t)) {
  return Count(Shot, A.X0, A.Y0, A.X1, A.Y1, Test);
}

class HostWindowDisplayTest : public SaverDisplayTest {
 protected:
  void TearDown() override {
    unsetenv("XSCREENSAVER_WINDOW");
    SaverDisplayTest::TearDown();
  }

  // The first screenshot where marble covers most of the area below the titles and above
  // the banner; nullopt after the timeout.
  std::optional<TScreenshot> WaitForMarble(const TArea& Area, std::chrono::milliseconds Timeout) {
    const TArea middle{Area.X0, Area.Y0 + 100, Area.X1, Area.Y1 - 60};
    const int pixels = (middle.X1 - middle.X0) * (middle.Y1 - middle.Y0);
    for (auto until = Clock::now() + Timeout; Clock::now() < until; std::this_thread::sleep_for(200ms)) {
      std::optional<TScreenshot> shot = Screenshot();
      if (shot && Count(*shot, middle, Grey) > pixels * 8 / 10) return shot;
    }
    return std::nullopt;
  }

  // A window of another program, placed at Area; its id, "" when it did not come.
  std::string MakeHostWindow(std::unique_ptr<TChild>& Host, const TArea& Area) {
#ifndef HOST_WINDOW
    (void)Host;
    (void)Area;
    return "";
#else
    Host = std::make_unique<TChild>(
        std::vector<std::string>{HOST_WINDOW, std::to_string(Area.X1 - Area.X0), std::to_string(Area.Y1 - Area.Y0),
                                 std::to_string(Area.X0), std::to_string(Area.Y0)},
        Server->Display(), true);
    std::optional<std::string> line = Host->WaitForLine("window ", 30s);
    return line ? line->substr(7) : "";
#endif
  }
};

// The scene fills the window (its size, not the screen's, also once resized) and nothing
// else; the program makes no window of its own, claims nothing that would keep a standalone
// saver out, and ends with 0 when the window is destroyed.
TEST_F(HostWindowDisplayTest, PreviewShowsTheSceneAtItsWindowsSizeAndEndsWithTheWindow) {
#ifndef HOST_WINDOW
  GTEST_SKIP() << "host_window is not built (no Xlib headers)";
#endif
  const TArea area{200, 150, 840, 630};
  std::unique_ptr<TChild> host;
  std::string id = MakeHostWindow(host, area);
  ASSERT_FALSE(id.empty()) << host->Report();
  TChild saver({TOLVAN_SAVER, "/p", id}, Server->Display(), true);
  std::optional<TScreenshot> shot = WaitForMarble(area, 30s);
  ASSERT_TRUE(shot) << "no marble in the preview window; " << saver.Report();
  // Titles laid out for a 640 pixel wide screen: red beside the logo, blue ending at its
  // right edge; outside the window the screen stays black.
  EXPECT_GT(Count(*shot, {area.X0 + 80, area.Y0 + 20, area.X0 + 220, area.Y0 + 70}, Red), 200);
  EXPECT_GT(Count(*shot, {area.X1 - 200, area.Y0 + 40, area.X1 - 8, area.Y0 + 70}, Blue), 200);
  EXPECT_GT(Count(*shot, {area.X1 - 300, area.Y0 + 40, area.X1 - 140, area.Y0 + 70}, Blue), 200);
  EXPECT_EQ(Count(*shot, {area.X1, 0, kScreenWidth, kScreenHeight}, NotBlack), 0);
  EXPECT_EQ(Count(*shot, {0, area.Y1, area.X1, kScreenHeight}, NotBlack), 0);
  EXPECT_EQ(VisibleWindowNamed(kTitle), "") << "the preview made a window of its own";

  // Resized, the window gets the scene laid out again: the blue title moves to the new edge.
  const TArea larger{area.X0, area.Y0, area.X0 + 900, area.Y0 + 700};
  Xdotool("windowsize " + id + " 900 700");
  shot = WaitForMarble(larger, 30s);
  ASSERT_TRUE(shot) << "no marble over the resized window; " << saver.Report();
  EXPECT_GT(Count(*shot, {larger.X1 - 200, larger.Y0 + 40, larger.X1 - 8, larger.Y0 + 70}, Blue), 200);
  EXPECT_LT(Count(*shot, {area.X1 - 300, area.Y0 + 40, area.X1 - 140, area.Y0 + 70}, Blue), 20);

  TChild standalone({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  EXPECT_FALSE(WaitForWindowNamed(kTitle, 30s).empty()) << "a standalone saver was kept out; "
                                                         << standalone.Report();
  standalone.Signal(SIGTERM);
  EXPECT_EQ(standalone.Wait(10s), 0);

  host->Signal(SIGUSR1);
  ASSERT_TRUE(host->WaitForLine("destroyed", 10s)) << host->Report();
  EXPECT_EQ(saver.Wait(10s), 0) << "the saver did not end with 0 when its window went; " << saver.Report();
}

// XScreenSaver names its window in XSCREENSAVER_WINDOW and ends the program with a signal.
TEST_F(HostWindowDisplayTest, DaemonWindowFromTheEnvironmentEndsOnSignalsWithZero) {
#ifndef HOST_WINDOW
  GTEST_SKIP() << "host_window is not built (no Xlib headers)";
#endif
  const TArea area{0, 0, 1024, 768};
  struct {
    const char* Argument;
    int Signal;
  } const cases[] = {{"--root", SIGTERM}, {"/s", SIGINT}};
  for (const auto& c : cases) {
    // A fresh black window each time: the last one still shows the scene.
    std::unique_ptr<TChild> host;
    std::string id = MakeHostWindow(host, area);
    ASSERT_FALSE(id.empty()) << host->Report();
    setenv("XSCREENSAVER_WINDOW", id.c_str(), 1);
    TChild saver({TOLVAN_SAVER, c.Argument}, Server->Display(), true);
    std::optional<TScreenshot> shot = WaitForMarble(area, 30s);
    ASSERT_TRUE(shot) << c.Argument << ": no marble in the daemon's window; " << saver.Report();
    EXPECT_EQ(Count(*shot, {area.X1, 0, kScreenWidth, kScreenHeight}, NotBlack), 0) << c.Argument;
    EXPECT_EQ(VisibleWindowNamed(kTitle), "") << c.Argument << ": a window of its own";
    saver.Signal(c.Signal);
    EXPECT_EQ(saver.Wait(10s), 0) << c.Argument << "; " << saver.Report();
  }
}

// A killed X server (a log-out, a crash) ends the saver and the dialogs alike: one line on
// stderr, a non-zero exit code of their own, no abort, no spinning on.
TEST_F(HostWindowDisplayTest, LosingTheDisplayEndsTheProgramWithOneLine) {
  struct {
    const char* Switch;
    const char* Title;
  } const cases[] = {{"/s", kTitle}, {"/c", "About"}};
  for (const auto& c : cases) {
    if (!Server->Running()) Server = std::make_unique<TXvfb>(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(Server->Running()) << Server->Output();
    TChild program({TOLVAN_SAVER, c.Switch}, Server->Display(), true);
    ASSERT_FALSE(WaitForWindowNamed(c.Title, 30s).empty()) << c.Switch << "; " << program.Report();
    auto killed = Clock::now();
    Server->Kill();
    std::optional<int> code = program.Wait(10s);
    long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count());
    std::printf("%s ended %ld ms after the X server was killed\n", c.Switch, ms);
    ASSERT_TRUE(code) << c.Switch << ": still running 10 s after the X server went";
    EXPECT_NE(*code, 0) << c.Switch;
    EXPECT_LT(*code, 128) << c.Switch << ": ended by a signal; " << program.Report();
    ASSERT_EQ(program.Lines().size(), 1u) << c.Switch << "; " << program.Report();
    EXPECT_EQ(program.Lines()[0].rfind("tolvan-saver: lost the connection to the display", 0), 0u)
        << program.Lines()[0];
  }
}

// True once the process has ended (a zombie waiting to be reaped counts), without reaping it.
bool HasEnded(pid_t Pid) {
  std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// Debian's XScreenSaver with the saver as its one program: activated, the daemon's window
// shows the scene and the saver makes no window of its own; deactivated, the saver ends.
// The daemon refuses to run programs as root, so it runs as "nobody" from a folder that user
// can read.
TEST_F(HostWindowDisplayTest, XScreenSaverRunsItInItsOwnWindow) {
  std::string daemon = FindProgram("xscreensaver"), command = FindProgram("xscreensaver-command");
  std::string runuser = FindProgram("runuser");
  if (daemon.empty() || command.empty()) GTEST_SKIP() << "xscreensaver is not installed";
  if (geteuid() != 0 || runuser.empty()) GTEST_SKIP() << "needs root (and runuser) to run the daemon as nobody";
  passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody";

  // The saver and its rule lines where nobody can run and read them, and a home of its own.
  fs::path shared = fs::path(Profile) / "shared";
  fs::path home = fs::path(Profile) / "home";
  fs::create_directories(shared);
  fs::create_directories(home);
  fs::path program = shared / "tolvan-saver";
  fs::copy_file(TOLVAN_SAVER, program);
  fs::copy_file(fs::path(TOLVAN_SAVER).parent_path() / "Living.txt", shared / "Living.txt");
  for (const fs::path& p : {fs::path(Profile), shared, home}) chmod(p.c_str(), 0755);
  chmod(program.c_str(), 0755);
  chmod((shared / "Living.txt").c_str(), 0644);
  ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  std::ofstream(home / ".xscreensaver") << "mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\n"
                                        << "fade: False\nunfade: False\nsplash: False\n"
                                        << "programs: \"Tolvan\" " << program.string() << " --root\n";
  chown((home / ".xscreensaver").c_str(), nobody->pw_uid, nobody->pw_gid);

  auto asNobody = [&](std::vector<std::string> argv) {
    std::vector<std::string> line{runuser, "-u", "nobody", "--", "/usr/bin/env", "HOME=" + home.string(),
                                  "TOLVAN_CONFIG_DIR=" + (home / ".config").string()};
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
  };
  // The daemon answers once it is up. Now and then, on a loaded machine, Debian's daemon ends
  // with 1 during its own start, before it answers and before any saver is involved; such a
  // start is reported and made again, at most twice.
  std::unique_ptr<TChild> daemonProcess;
  std::string endedStarts;
  bool up = false;
  for (int start = 0; start < 3 && !up; ++start) {
    daemonProcess = std::make_unique<TChild>(asNobody({daemon, "-no-splash", "-verbose"}), Server->Display(), true);
    for (auto until = Clock::now() + 30s; !up && Clock::now() < until && !HasEnded(daemonProcess->Pid());
         std::this_thread::sleep_for(200ms))
      up = RunProgram(asNobody({command, "-version"}), Server->Display(), 10s) == 0;
    if (up || !HasEnded(daemonProcess->Pid())) break;
    endedStarts += "\n[a start of the daemon that ended before answering] " + daemonProcess->Report();
  }
  if (!endedStarts.empty()) std::printf("%s\n", endedStarts.c_str());
  ASSERT_TRUE(up) << "the daemon did not answer; " << daemonProcess->Report() << endedStarts;
  TChild& xscreensaver = *daemonProcess;

  ASSERT_EQ(RunProgram(asNobody({command, "-activate"}), Server->Display(), 10s), 0);
  std::optional<TScreenshot> shot = WaitForMarble({0, 0, kScreenWidth, kScreenHeight}, 30s);
  ASSERT_TRUE(shot) << "no marble on the screen; " << xscreensaver.Report();
  EXPECT_GT(Count(*shot, {80, 20, 220, 70}, Red), 200);
  EXPECT_GT(Count(*shot, {960, 40, 1272, 70}, Blue), 200);
  EXPECT_EQ(VisibleWindowNamed(kTitle), "") << "the saver made a window of its own";
  auto running = [&] {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code error;
      if (fs::read_symlink(entry.path() / "exe", error) == program) return true;
    }
    return false;
  };
  EXPECT_TRUE(running());

  ASSERT_EQ(RunProgram(asNobody({command, "-deactivate"}), Server->Display(), 10s), 0);
  bool ended = false;
  for (auto until = Clock::now() + 30s; !ended && Clock::now() < until; std::this_thread::sleep_for(100ms))
    ended = !running();
  EXPECT_TRUE(ended) << "the saver still runs after the daemon was deactivated";
  RunProgram(asNobody({command, "-exit"}), Server->Display(), 10s);
  xscreensaver.Wait(10s);
}

}  // namespace
