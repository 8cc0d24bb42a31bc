// The example program with the SDL backend on an X server of its own: its window shows the
// balls, they move, and Esc ends the program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ExampleDisplayTest : public ::testing::Test {
 protected:
  // SetUp skips the test rather than failing it when xdotool, xwd or Xvfb cannot be found on PATH.
  // A skip in SetUp also keeps the body from running, so the body only uses Server once a server
  // object exists.
  void SetUp() override {
    std::string missing = MissingProgram({"xdotool", "xwd", "Xvfb"});
    if (!missing.empty()) GTEST_SKIP() << missing;
    Xdotool = FindProgram("xdotool");
    Xwd = FindProgram("xwd");
    Server = std::make_unique<TXvfb>(1024, 768);
    // A failed start leaves the server not running, and the log it wrote is attached so the
    // failure shows its cause.
    ASSERT_TRUE(Server->Running()) << "Xvfb did not start:\n" << Server->Output();
  }

  std::string Run(const std::string& Arguments) {
    return CommandOutput("DISPLAY=" + Server->Display() + " " + Xdotool + " " + Arguments + " 2>/dev/null");
  }

  std::string WaitForWindow() {
    // Polls every 50 ms for up to 30 seconds. xdotool prints one window id per line, and only the
    // first is kept. The result is an empty string when no matching visible window appears in
    // time.
    for (auto until = Clock::now() + 30s; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
      const std::string id = Run("search --onlyvisible --name '^Sprite toolkit example$'");
      if (!id.empty()) return id.substr(0, id.find('\n'));
    }
    return "";
  }

  std::optional<TScreenshot> Screenshot() {
    // mkstemp replaces XXXXXX in place and creates the file. The descriptor is closed at once
    // because xwd writes the file by name, and the file is removed whatever xwd returned.
    char file[] = "/tmp/tolvan-example-display-XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0) return std::nullopt;
    close(fd);
    const std::string command =
        "DISPLAY=" + Server->Display() + " " + Xwd + " -root -silent -out " + file + " 2>/dev/null";
    std::optional<TScreenshot> shot;
    if (std::system(command.c_str()) == 0) shot = ReadXwd(file);
    unlink(file);
    return shot;
  }

  std::string Xdotool;
  std::string Xwd;
  std::unique_ptr<TXvfb> Server;
};

// The balls are the only bright pixels: the room is dark blue and its lines dim.
int Bright(const TScreenshot& Shot) {
  int count = 0;
  // A pixel counts when any channel of its 0xRRGGBB value, the layout ReadXwd produces, is above
  // 170.
  for (uint32_t p : Shot.Pixels) count += ((p >> 16) & 0xFF) > 170 || ((p >> 8) & 0xFF) > 170 || (p & 0xFF) > 170;
  return count;
}

TEST_F(ExampleDisplayTest, ShowsMovingBallsAndEndsOnEscape) {
  // Starts the example on the private display with its stderr captured, so Report can show what
  // the program printed if no window appears.
  TChild example({TOLVAN_EXAMPLE}, Server->Display(), true);
  const std::string window = WaitForWindow();
  ASSERT_FALSE(window.empty()) << "no window titled \"Sprite toolkit example\"; " << example.Report();
  // The pause lets the program draw before the first shot. Two shots 300 ms apart must differ if
  // the balls move.
  std::this_thread::sleep_for(1s);
  std::optional<TScreenshot> first = Screenshot();
  std::this_thread::sleep_for(300ms);
  std::optional<TScreenshot> second = Screenshot();
  ASSERT_TRUE(first && second);
  EXPECT_GT(Bright(*first), 2000);
  EXPECT_NE(first->Pixels, second->Pixels) << "nothing moved";

  Run("mousemove --window " + window + " 320 240");
  Run("key --window " + window + " Escape");
  // Wait gives no value when the program had to be killed after ten seconds, and that fails the
  // comparison with 0.
  EXPECT_EQ(example.Wait(10s), 0) << "the example did not end on Esc";
}

}  // namespace
