// The real program with the SDL backend on an X server of its own: it takes the whole
// screen under its title, a second instance and the preview switch leave it alone, its
// picture shows, and the mouse or a key ends it.

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Tolvan Hallbrook Screen Saver";

class SaverDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XdotoolPath = FindProgram("xdotool");
    Xwd = FindProgram("xwd");
    if (XdotoolPath.empty() || Xwd.empty()) GTEST_SKIP() << "xdotool or xwd is not installed";
    Server = std::make_unique<TXvfb>(1280, 1024);
    if (!Server->Running()) GTEST_SKIP() << "no Xvfb";
    // The children take this environment: no stored password from the user's own settings.
    char folder[] = "/tmp/tolvan-saver-display-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    Profile = folder;
    setenv("TOLVAN_CONFIG_DIR", Profile.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TOLVAN_CONFIG_DIR");
    std::error_code ignored;
    if (!Profile.empty()) std::filesystem::remove_all(Profile, ignored);
  }

  std::string Xdotool(const std::string& arguments) {
    std::string output;
    std::string command = "DISPLAY=" + Server->Display() + " " + XdotoolPath + " " + arguments + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }

  // The saver window's id once it is mapped, or "" after the timeout.
  std::string WaitForWindow(std::chrono::milliseconds Timeout) {
    auto until = Clock::now() + Timeout;
    while (Clock::now() < until) {
      std::string id = Xdotool("search --onlyvisible --name '^" + std::string(kTitle) + "$'");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(50ms);
    }
    return "";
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
    std::optional<int> code = Saver.Wait(10s);
    if (code != 0) return -1;
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }

  std::string XdotoolPath;
  std::string Xwd;
  std::string Profile;
  std::unique_ptr<TXvfb> Server;
};

int Count(const TScreenshot& Shot, int X0, int Y0, int X1, int Y1, bool (*Test)(uint32_t)) {
  int count = 0;
  for (int y = Y0; y < Y1; ++y)
    for (int x = X0; x < X1; ++x) count += Test(Shot.At(x, y));
  return count;
}

int R(uint32_t p) { return int((p >> 16) & 0xFF); }
int G(uint32_t p) { return int((p >> 8) & 0xFF); }
int B(uint32_t p) { return int(p & 0xFF); }

TEST_F(SaverDisplayTest, CoversTheScreenLeavesOthersOutAndEndsOnTheMouse) {
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  std::string window = WaitForWindow(10s);
  ASSERT_FALSE(window.empty()) << "no window titled \"" << kTitle << "\"";
  std::string geometry = Xdotool("getwindowgeometry --shell " + window);
  EXPECT_NE(geometry.find("X=0\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Y=0\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("WIDTH=1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=1024"), std::string::npos) << geometry;

  EXPECT_EQ(RunProgram({TOLVAN_SAVER, "/s"}, Server->Display(), 10s), 0);
  EXPECT_EQ(RunProgram({TOLVAN_SAVER, "/p", "1234"}, Server->Display(), 10s), 0);
  EXPECT_EQ(WaitForWindow(1s), window) << "the first saver went away";

  std::this_thread::sleep_for(3s);
  std::optional<TScreenshot> shot = Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width, 1280);
  // Grey marble below the titles, red titles beside the logo, the blue title at the right,
  // and the gold and blue logo in its corner.
  auto grey = [](uint32_t p) { return R(p) > 150 && std::abs(R(p) - B(p)) < 40 && std::abs(R(p) - G(p)) < 40; };
  auto red = [](uint32_t p) { return R(p) > 180 && G(p) < 60 && B(p) < 60; };
  auto blue = [](uint32_t p) { return B(p) > 150 && R(p) < 80 && G(p) < 80; };
  auto coloured = [](uint32_t p) { return std::abs(R(p) - B(p)) > 60; };
  EXPECT_GT(Count(*shot, 0, 100, 1280, 900, grey), 1280 * 800 * 9 / 10);
  EXPECT_GT(Count(*shot, 80, 20, 220, 70, red), 200);
  EXPECT_GT(Count(*shot, 960, 40, 1272, 70, blue), 200);
  // The logo turns: seen edge-on it is a thin strip, so look again until it faces the viewer.
  int logo = Count(*shot, 8, 8, 74, 63, coloured);
  for (int tries = 0; tries < 12 && logo <= 500; ++tries) {
    std::this_thread::sleep_for(100ms);
    if (std::optional<TScreenshot> again = Screenshot()) logo = std::max(logo, Count(*again, 8, 8, 74, 63, coloured));
  }
  EXPECT_GT(logo, 500);

  Xdotool("mousemove 100 100");
  std::this_thread::sleep_for(300ms);
  Xdotool("mousemove 400 300");
  long latency = EndsWithinTenSeconds(saver);
  EXPECT_GE(latency, 0) << "the saver did not end with exit code 0 after two mouse positions";
  RecordProperty("mouse_end_latency_ms", int(latency));
  std::printf("saver ended %ld ms after the second mouse position\n", latency);
}

TEST_F(SaverDisplayTest, EndsOnAKey) {
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  ASSERT_FALSE(WaitForWindow(10s).empty());
  std::this_thread::sleep_for(1s);
  Xdotool("key a");
  long latency = EndsWithinTenSeconds(saver);
  EXPECT_GE(latency, 0) << "the saver did not end with exit code 0 after a key";
  RecordProperty("key_end_latency_ms", int(latency));
  std::printf("saver ended %ld ms after the key\n", latency);
}

}  // namespace
