// The SDL backend on a real X server: an Xvfb of the tests' own, the probe program driving
// the backend, xdotool typing, xwd taking screenshots.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

long long MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += "  " + line + "\n";
  return text;
}

class SdlDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Server = new TXvfb(kScreenWidth, kScreenHeight); }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  void SetUp() override {
    if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (FindProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    if (FindProgram("xwd").empty()) GTEST_SKIP() << "xwd is not installed";
    ASSERT_TRUE(Server->Running()) << "Xvfb did not start:\n" << Server->Output();
  }

  const std::string& Display() const { return Server->Display(); }

  // Starts the probe and waits until its window is up and holds the grab.
  std::unique_ptr<TChild> StartProbe(const std::string& mode) {
    auto probe = std::make_unique<TChild>(std::vector<std::string>{DISPLAY_PROBE, mode}, Display());
    EXPECT_TRUE(probe->WaitForLine("ready", 10s)) << Joined(probe->Lines());
    return probe;
  }

  void Type(const std::string& keys, const std::string& command = "key") {
    std::vector<std::string> argv{FindProgram("xdotool"), command};
    size_t start = 0;
    while (start < keys.size()) {
      size_t end = keys.find(' ', start);
      if (end == std::string::npos) end = keys.size();
      argv.push_back(keys.substr(start, end - start));
      start = end + 1;
    }
    EXPECT_EQ(RunProgram(argv, Display()), 0) << "xdotool " << command << " " << keys;
  }

  std::optional<TScreenshot> Screenshot() {
    std::string path = testing::TempDir() + "sdl_display_" + std::to_string(getpid()) + ".xwd";
    std::optional<int> status = RunProgram(
        {FindProgram("xwd"), "-root", "-silent", "-display", Display(), "-out", path}, Display());
    std::optional<TScreenshot> shot;
    if (status == 0) shot = ReadXwd(path);
    unlink(path.c_str());
    return shot;
  }

  static TXvfb* Server;
};

TXvfb* SdlDisplayTest::Server = nullptr;

TEST_F(SdlDisplayTest, FullScreenWindowShowsItsPictureHoldsTheGrabAndEndsOnAKey) {
#ifndef X11_GRAB_CHECK
  std::printf("the X11 grab and cursor checks are not built (no Xlib or XFixes headers)\n");
#endif
  TChild probe({DISPLAY_PROBE, "window"}, Display());
  auto screen = probe.WaitForLine("screen", 10s);
  ASSERT_TRUE(screen) << Joined(probe.Lines());
  EXPECT_EQ(screen->substr(0, 22), "screen 1280 1024 drive");
  // One 32 by 32 rectangle changed after the first picture: only its pixels go to SDL.
  EXPECT_EQ(probe.WaitForLine("present", 5s), "present 1024");
  EXPECT_EQ(probe.WaitForLine("grab", 5s), "grab 1");
  ASSERT_TRUE(probe.WaitForLine("ready", 5s));

#ifdef X11_GRAB_CHECK
  std::string grabs;
  ASSERT_EQ(RunProgram({X11_GRAB_CHECK}, Display(), 10s, &grabs), 0) << grabs;
  EXPECT_EQ(grabs, "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor hidden\n");
#endif

  auto shot = Screenshot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width, kScreenWidth);
  ASSERT_EQ(shot->Height, kScreenHeight);
  struct {
    int X, Y;
    uint32_t Pixel;
  } const samples[] = {
      {0, 0, 0xFF0000},       {99, 99, 0xFF0000},     {100, 100, 0xFFFFFF},
      {131, 131, 0xFFFFFF},   {132, 132, 0xFF0000},   {639, 511, 0xFF0000},
      {640, 0, 0x00FF00},     {1279, 511, 0x00FF00},  {0, 512, 0x0000FF},
      {639, 1023, 0x0000FF},  {640, 512, 0xFFFF00},   {1279, 1023, 0xFFFF00},
  };
  for (const auto& s : samples)
    EXPECT_EQ(shot->At(s.X, s.Y), s.Pixel) << "at " << s.X << "," << s.Y;

  long long sent = MonotonicMs();
  Type("x");
  long long typed = MonotonicMs();
  auto key = probe.WaitForLine("saver keydown 88", 10s);
  ASSERT_TRUE(key) << Joined(probe.Lines());
  long long received = std::stoll(key->substr(key->rfind(' ') + 1));
  std::printf("key latency: %lld ms from starting xdotool (which ran %lld ms)\n",
              received - sent, typed - sent);
  RecordProperty("key_latency_ms", std::to_string(received - sent));
  EXPECT_EQ(probe.Wait(10s), 0);
}

TEST_F(SdlDisplayTest, KeysArriveAsVirtualKeysWithTheirCharacters) {
  auto probe = StartProbe("keys");
  struct {
    const char* Keys;
    std::vector<std::string> Expected;  // the probe's lines, in order, for the key down
  } const cases[] = {
      {"a", {"saver keydown 65 shift 0", "saver char 97"}},
      {"shift+a", {"saver keydown 16 shift 1", "saver keydown 65 shift 1", "saver char 65"}},
      {"5", {"saver keydown 53 shift 0", "saver char 53"}},
      {"semicolon", {"saver keydown 186 shift 0", "saver char 59"}},
      {"ctrl+c", {"saver keydown 17 shift 4", "saver keydown 67 shift 4"}},
      // Keys that type control characters come as key downs only.
      {"Return", {"saver keydown 13 shift 0"}},
      {"KP_Enter", {"saver keydown 13 shift 0"}},
      {"Escape", {"saver keydown 27 shift 0"}},
      {"Tab", {"saver keydown 9 shift 0"}},
      {"BackSpace", {"saver keydown 8 shift 0"}},
      {"F1", {"saver keydown 112 shift 0"}},
      {"Left", {"saver keydown 37 shift 0"}},
      {"Delete", {"saver keydown 46 shift 0"}},
  };
  for (const auto& c : cases) {
    size_t before = probe->Lines().size();
    Type(c.Keys);
    // The last key up of the combination closes its group of lines.
    ASSERT_TRUE(probe->WaitForLine("saver keyup", 5s)) << c.Keys;
    std::string keys = c.Keys;
    size_t plus = std::count(keys.begin(), keys.end(), '+');
    for (size_t k = 0; k < plus; ++k) ASSERT_TRUE(probe->WaitForLine("saver keyup", 5s)) << c.Keys;
    std::vector<std::string> got;
    for (size_t i = before; i < probe->Lines().size(); ++i) {
      std::string line = probe->Lines()[i];
      bool keyDownOrChar = line.rfind("saver keydown", 0) == 0 || line.rfind("saver char", 0) == 0;
      if (!keyDownOrChar) continue;
      if (line.rfind("saver keydown", 0) == 0) line = line.substr(0, line.find(" at "));
      got.push_back(line);
    }
    EXPECT_EQ(got, c.Expected) << "keys " << c.Keys;
  }
  probe->Signal(SIGTERM);
  EXPECT_EQ(probe->Wait(10s), 0);
}

TEST_F(SdlDisplayTest, TerminationSignalsEndTheProgramWithExitCodeZero) {
  for (int signal : {SIGTERM, SIGINT}) {
    auto probe = StartProbe("keys");
    probe->Signal(signal);
    EXPECT_TRUE(probe->WaitForLine("quit", 5s)) << "signal " << signal << "\n" << Joined(probe->Lines());
    EXPECT_EQ(probe->Wait(10s), 0) << "signal " << signal;
  }
}

// The key that ends the saver opens the password prompt from its handler. Its character is
// already queued and its release still to come; neither may reach the prompt, while the
// next key typed is the prompt's. When the prompt goes, the saver window shows its picture
// again from what the backend kept, without a repaint.
TEST_F(SdlDisplayTest, KeyThatOpensThePromptDoesNotReachIt) {
  auto probe = StartProbe("prompt");
  Type("x", "keydown");
  ASSERT_TRUE(probe->WaitForLine("prompt open", 5s)) << Joined(probe->Lines());
  Type("x", "keyup");
  Type("y");
  ASSERT_TRUE(probe->WaitForLine("prompt keyup 89", 5s)) << Joined(probe->Lines());
  ASSERT_TRUE(probe->WaitForLine("prompt closed", 5s)) << Joined(probe->Lines());
  ASSERT_TRUE(probe->WaitForLine("restored", 5s)) << Joined(probe->Lines());
  auto shot = Screenshot();
  ASSERT_TRUE(shot);
  // Where the prompt stood, around the middle of the screen.
  EXPECT_EQ(shot->At(600, 500), 0xFF0000u);
  EXPECT_EQ(shot->At(700, 540), 0xFFFF00u);
  probe->Signal(SIGTERM);
  EXPECT_EQ(probe->Wait(10s), 0);

  std::vector<std::string> lines;
  for (std::string line : probe->Lines()) lines.push_back(line.substr(0, line.find(" shift ")));
  EXPECT_TRUE(HasLine(lines, "saver keydown 88")) << Joined(probe->Lines());
  for (const char* stray : {"prompt char 120", "prompt keyup 88", "prompt keydown 88", "saver char 120"})
    EXPECT_FALSE(HasLine(lines, stray)) << stray << "\n" << Joined(probe->Lines());
  EXPECT_TRUE(HasLine(lines, "prompt keydown 89")) << Joined(probe->Lines());
  EXPECT_TRUE(HasLine(lines, "prompt char 121")) << Joined(probe->Lines());
  EXPECT_FALSE(HasLine(lines, "saver expose")) << Joined(probe->Lines());
}

// Another instance finds the program by its application title while it runs, and not once
// it has been killed without a chance to clean up.
TEST_F(SdlDisplayTest, OtherProcessesFindTheApplicationTitleUntilTheProgramDies) {
  const std::string title = "Tolvan Probe " + std::to_string(getpid());
  auto find = [&](const std::string& wanted) {
    std::string output;
    EXPECT_EQ(RunProgram({DISPLAY_PROBE, "find", wanted}, Display(), 10s, &output), 0) << output;
    return output;
  };
  EXPECT_EQ(find(title), "found 0\n");
  auto holder = std::make_unique<TChild>(std::vector<std::string>{DISPLAY_PROBE, "title", title},
                                         Display());
  ASSERT_TRUE(holder->WaitForLine("ready", 10s)) << Joined(holder->Lines());
  EXPECT_EQ(find(title), "found 1\n");
  EXPECT_EQ(find(title + " "), "found 0\n");
  holder->Signal(SIGKILL);
  EXPECT_EQ(holder->Wait(10s), 128 + SIGKILL);
  EXPECT_EQ(find(title), "found 0\n");
}

// The same through the window layer: forms, a modal prompt with an edit, the cursor and the
// screen-saver flag as the saver sets them.
TEST_F(SdlDisplayTest, SaverFormEndsThroughThePromptWhichNeverSeesTheEndingKey) {
  TChild saver({SAVER_PROBE}, Display());
  ASSERT_TRUE(saver.WaitForLine("ready", 10s)) << Joined(saver.Lines());
#ifdef X11_GRAB_CHECK
  std::string state;
  RunProgram({X11_GRAB_CHECK}, Display(), 10s, &state);
  EXPECT_EQ(state, "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor hidden\n");
#endif
  Type("x");
  ASSERT_TRUE(saver.WaitForLine("prompt open", 5s)) << Joined(saver.Lines());
#ifdef X11_GRAB_CHECK
  RunProgram({X11_GRAB_CHECK}, Display(), 10s, &state);
  EXPECT_EQ(state, "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor shown\n");
#endif
  Type("a b Return");
  EXPECT_EQ(saver.WaitForLine("password", 5s), "password ab") << Joined(saver.Lines());
  EXPECT_EQ(saver.WaitForLine("end", 5s), "end flag 1 cursor 0");
  EXPECT_EQ(saver.Wait(10s), 0);
}

TEST_F(SdlDisplayTest, SaverFormEndsCleanlyOnSigterm) {
  TChild saver({SAVER_PROBE}, Display());
  ASSERT_TRUE(saver.WaitForLine("ready", 10s)) << Joined(saver.Lines());
  // A tick moves a 64 by 64 block by 3 pixels: its present is the block's two places at
  // most, nowhere near the screen.
  auto tick = saver.WaitForLine("tick", 5s);
  ASSERT_TRUE(tick) << Joined(saver.Lines());
  long pixels = std::stol(tick->substr(5));
  EXPECT_GT(pixels, 0);
  EXPECT_LE(pixels, 2 * 64 * 64);
  saver.Signal(SIGTERM);
  EXPECT_EQ(saver.WaitForLine("end", 5s), "end flag 1 cursor 0") << Joined(saver.Lines());
  EXPECT_EQ(saver.Wait(10s), 0);
}

TEST(SdlNoDisplayTest, GivesOneErrorLineAndANonZeroExit) {
  std::string output;
  auto status = RunProgram({DISPLAY_PROBE, "window"}, "", 10s, &output);
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 0);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_EQ(output.rfind("display_probe: cannot open a display: ", 0), 0u) << output;
  EXPECT_GT(output.size(), std::string("display_probe: cannot open a display: \n").size());
}

}  // namespace
