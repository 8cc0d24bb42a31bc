// The saver over two monitors of a real X server (Xorg's dummy driver): the window covers
// both, the scene lies on the primary one, marble on the other, and a monitor switched off
// while the saver runs brings a new layout on what is left.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/display/SaverDisplayFixture.h"

namespace {

using namespace std::chrono_literals;

bool Red(uint32_t p) { return R(p) > 180 && G(p) < 60 && B(p) < 60; }
bool Blue(uint32_t p) { return B(p) > 150 && R(p) < 80 && G(p) < 80; }
bool Grey(uint32_t p) { return R(p) > 150 && std::abs(R(p) - B(p)) < 40 && std::abs(R(p) - G(p)) < 40; }

// Xorg with one of the dummy-driver configurations beside this file. Xorg runs only as root.
class MonitorsDisplayTest : public SaverDisplayTest {
 protected:
  explicit MonitorsDisplayTest(std::string Config) : Config_(std::move(Config)) {}

  std::string MissingForServer() override {
    if (geteuid() != 0) return "Xorg with the dummy driver needs root";
    std::string missing = MissingProgram({"Xorg", "xrandr"});
    if (!missing.empty()) return missing;
    if (!std::filesystem::exists("/usr/lib/xorg/modules/drivers/dummy_drv.so"))
      return "Xorg's dummy driver is missing (Debian: xserver-xorg-video-dummy)";
    return "";
  }
  std::unique_ptr<TXvfb> StartServer() override {
    Log_ = "/tmp/tolvan-xorg-" + std::to_string(getpid()) + ".log";
    return std::make_unique<TXvfb>(std::vector<std::string>{FindProgram("Xorg"), "-config",
                                                            std::string(XORG_CONFIG_DIR) + "/" + Config_,
                                                            "-noreset", "-nolisten", "tcp", "-logfile", Log_});
  }
  void TearDown() override {
    Server.reset();
    std::error_code ignored;
    if (!Log_.empty()) {
      std::filesystem::remove(Log_, ignored);
      std::filesystem::remove(Log_ + ".old", ignored);
    }
    SaverDisplayTest::TearDown();
  }

  int Xrandr(const std::string& Arguments) {
    return std::system(("DISPLAY=" + Server->Display() + " xrandr " + Arguments + " >/dev/null 2>&1").c_str());
  }

  // The saver started and shown on both monitors: its window's id, "" when it never came.
  std::string StartSaver(TChild& Saver) {
    std::string window = WaitForWindow(30s);
    if (window.empty()) ADD_FAILURE() << Saver.Report();
    return window;
  }

  // The window's geometry once it is Width wide, or as it is after ten seconds.
  TGeometry WaitForWidth(const std::string& Window, int Width) {
    TGeometry g = GeometryOf(Window);
    for (auto until = Clock::now() + 10s; g.Width != Width && Clock::now() < until; g = GeometryOf(Window))
      std::this_thread::sleep_for(100ms);
    return g;
  }

 private:
  std::string Config_;
  std::string Log_;
};

class RandrMonitorsTest : public MonitorsDisplayTest {
 protected:
  RandrMonitorsTest() : MonitorsDisplayTest("xorg-dummy-randr.conf") {}
};

TEST_F(RandrMonitorsTest, SceneOnThePrimaryOnTheRightAndAgainWhenItIsSwitchedOff) {
  ASSERT_EQ(Xrandr("--addmode DUMMY1 1024x768"), 0);
  ASSERT_EQ(Xrandr("--output DUMMY1 --mode 1024x768 --right-of DUMMY0 --primary"), 0);
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  std::string window = WaitForWindow(30s);
  ASSERT_FALSE(window.empty()) << saver.Report();
  TGeometry g = WaitForWidth(window, 2944);
  EXPECT_EQ(g.X, 0);
  EXPECT_EQ(g.Y, 0);
  EXPECT_EQ(g.Width, 2944);
  EXPECT_EQ(g.Height, 1080);

  std::this_thread::sleep_for(3s);
  std::optional<TScreenshot> shot = Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width, 2944);
  // The titles beside the logo and at the right edge of the right-hand monitor, the left
  // one all marble.
  EXPECT_GT(Count(*shot, 1920 + 80, 20, 1920 + 220, 70, Red), 200);
  EXPECT_GT(Count(*shot, 2600, 40, 2936, 70, Blue), 200);
  EXPECT_EQ(Count(*shot, 0, 0, 1920, 1080, Red) + Count(*shot, 0, 0, 1920, 1080, Blue), 0);
  EXPECT_GT(Count(*shot, 0, 0, 1920, 1080, Grey), 1920 * 1080 * 9 / 10);

  ASSERT_EQ(Xrandr("--output DUMMY1 --off"), 0);
  g = WaitForWidth(window, 1920);
  EXPECT_EQ(g.Width, 1920) << "not laid out again";
  EXPECT_EQ(g.Height, 1080);
  std::this_thread::sleep_for(2s);
  shot = Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width, 1920);
  EXPECT_GT(Count(*shot, 80, 20, 220, 70, Red), 200);
  EXPECT_GT(Count(*shot, 1600, 40, 1912, 70, Blue), 200);
  Xdotool("key space");
  EXPECT_GE(EndsWithinTenSeconds(saver), 0) << saver.Report();
}

// With a window manager the window still covers both monitors: SDL's own full screen would
// give it only one.
TEST_F(RandrMonitorsTest, CoversBothMonitorsUnderOpenbox) {
  std::string missing = MissingProgram({"openbox"});
  if (!missing.empty()) GTEST_SKIP() << missing;
  ASSERT_EQ(Xrandr("--addmode DUMMY1 1024x768"), 0);
  ASSERT_EQ(Xrandr("--output DUMMY1 --mode 1024x768 --right-of DUMMY0 --primary"), 0);
  TChild openbox({FindProgram("openbox")}, Server->Display(), true);
  // Openbox names itself on the root window once it manages the screen.
  bool managing = false;
  for (auto until = Clock::now() + 10s; !managing && Clock::now() < until;) {
    managing = CommandOutput("DISPLAY=" + Server->Display() + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                   .find("window id") != std::string::npos;
    if (!managing) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(managing) << openbox.Report();
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  std::string window = StartSaver(saver);
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(3s);
  TGeometry g = GeometryOf(window);
  EXPECT_EQ(g.X, 0);
  EXPECT_EQ(g.Y, 0);
  EXPECT_EQ(g.Width, 2944);
  EXPECT_EQ(g.Height, 1080);
  std::optional<TScreenshot> shot = Screenshot();
  ASSERT_TRUE(shot.has_value());
  EXPECT_GT(Count(*shot, 0, 0, 1920, 1080, Grey), 1920 * 1080 * 9 / 10);
  EXPECT_GT(Count(*shot, 1920 + 80, 20, 1920 + 220, 70, Red), 200);
}

class XineramaMonitorsTest : public MonitorsDisplayTest {
 protected:
  XineramaMonitorsTest() : MonitorsDisplayTest("xorg-dummy-xinerama.conf") {}
};

// Two screens joined by Xinerama: no RandR monitors, so the heads count, and head 0 on the
// left is the primary.
TEST_F(XineramaMonitorsTest, SceneOnTheFirstHeadMarbleOverBoth) {
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  std::string window = StartSaver(saver);
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(3s);
  TGeometry g = GeometryOf(window);
  EXPECT_EQ(g.Width, 2944);
  EXPECT_EQ(g.Height, 1080);
  std::optional<TScreenshot> shot = Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width, 2944);
  EXPECT_GT(Count(*shot, 80, 20, 220, 70, Red), 200);
  // The blue title ends just inside the first head, the red line too.
  EXPECT_GT(Count(*shot, 1800, 40, 1912, 70, Blue), 100);
  EXPECT_GT(Count(*shot, 8, 60, 1912, 90, Red), 1800);
  EXPECT_EQ(Count(*shot, 1912, 0, 2944, 1080, Red) + Count(*shot, 1912, 0, 2944, 1080, Blue), 0);
  EXPECT_GT(Count(*shot, 1920, 0, 2944, 768, Grey), 1024 * 768 * 9 / 10);
}

}  // namespace
