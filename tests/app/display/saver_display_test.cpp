// The real program with the SDL backend on an X server of its own: it takes the whole
// screen under its title, a second instance and the preview switch leave it alone, its
// picture shows, and the mouse or a key ends it.

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/display/SaverDisplayFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST_F(SaverDisplayTest, CoversTheScreenLeavesOthersOutAndEndsOnTheMouse) {
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  std::string window = WaitForWindow(30s);
  ASSERT_FALSE(window.empty()) << "no window titled \"" << kTitle << "\"; " << saver.Report();
  std::string geometry = Xdotool("getwindowgeometry --shell " + window);
  EXPECT_NE(geometry.find("X=0\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Y=0\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("WIDTH=1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=1024"), std::string::npos) << geometry;

  EXPECT_EQ(RunProgram({TOLVAN_SAVER, "/s"}, Server->Display(), 10s), 0);
  EXPECT_EQ(RunProgram({TOLVAN_SAVER, "/p"}, Server->Display(), 10s), 0);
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
  ASSERT_FALSE(WaitForWindow(30s).empty()) << saver.Report();
  ASSERT_TRUE(WaitForKeyboardGrab(30s)) << "the saver never took the keyboard; " << saver.Report();
  Xdotool("key a");
  long latency = EndsWithinTenSeconds(saver);
  EXPECT_GE(latency, 0) << "the saver did not end with exit code 0 after a key";
  RecordProperty("key_end_latency_ms", int(latency));
  std::printf("saver ended %ld ms after the key\n", latency);
}

#ifdef KEYBOARD_HOLDER
// A locker holding the keyboard: the saver could not be ended from it, so it ends at once with
// its own exit code and one line, and leaves the screen and the keyboard as they were.
TEST_F(SaverDisplayTest, EndsAtOnceWhenAnotherProgramHoldsTheKeyboard) {
  TChild holder({KEYBOARD_HOLDER}, Server->Display(), true);
  ASSERT_TRUE(holder.WaitForLine("held", 10s).has_value()) << holder.Report();
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  EXPECT_EQ(saver.Wait(20s), 3) << saver.Report();
  std::string report = saver.Report();
  EXPECT_NE(report.find("tolvan-saver: another program holds the keyboard"), std::string::npos) << report;
  EXPECT_TRUE(VisibleWindowNamed(kTitle).empty()) << "the saver's window stayed";
  holder.Signal(SIGTERM);
  holder.Wait(10s);
}
#endif

// Differing pixels between two shots in a rectangle.
int Differences(const TScreenshot& A, const TScreenshot& B, int X0, int Y0, int X1, int Y1) {
  int count = 0;
  for (int y = Y0; y < Y1; ++y)
    for (int x = X0; x < X1; ++x) count += A.At(x, y) != B.At(x, y);
  return count;
}

constexpr uint32_t kDialogFace = 0xC0C0C0;
constexpr const char* kGrabbedCursorHidden = "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor hidden\n";
constexpr const char* kGrabbedCursorShown = "keyboard AlreadyGrabbed pointer AlreadyGrabbed cursor shown\n";

// A key brings up the prompt over the running saver. The prompt has the keyboard and shows
// the cursor while the saver goes on turning its logo behind it; a wrong password puts the
// saver back as it was (keyboard, hidden cursor), and the right one ends it. The key that
// woke the saver each time must not be typed into the box, or the right password would fail.
TEST_F(SaverDisplayTest, PasswordPromptOverTheSaverLetsOnlyTheRightPasswordEndIt) {
#ifndef TOLVAN_PASSWD_TOOL
  GTEST_SKIP() << "tolvan-passwd is not part of this build";
#else
  // The tests' build of the tool stores a small iteration count, so each check is quick.
  std::string set = "printf '%s\\n' 'Open sesame' | TOLVAN_TEST_PBKDF2_ITERATIONS=1000 " TOLVAN_PASSWD_TOOL " --set";
  ASSERT_EQ(std::system(set.c_str()), 0);
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  ASSERT_FALSE(WaitForWindow(30s).empty()) << saver.Report();
  ASSERT_TRUE(WaitForKeyboardGrab(30s)) << "the saver never took the keyboard; " << saver.Report();
  ExpectGrabState(kGrabbedCursorHidden, "saver running");

  Xdotool("key a");
  std::string prompt = WaitForWindowNamed("Password", 30s);
  ASSERT_FALSE(prompt.empty()) << "no prompt after a key; " << saver.Report();
  std::this_thread::sleep_for(300ms);
  TGeometry g = GeometryOf(prompt);
  EXPECT_EQ(g.Width, 249);
  EXPECT_EQ(g.Height, 97);
  ASSERT_GE(g.X, 0);
  ASSERT_GE(g.Y, 0);
  std::optional<TScreenshot> first = Screenshot();
  ASSERT_TRUE(first.has_value());
  int face = Count(*first, g.X, g.Y, g.X + g.Width, g.Y + g.Height, [](uint32_t p) { return p == kDialogFace; });
  EXPECT_GT(face, g.Width * g.Height / 2) << "the prompt is not what shows in its place";
  // The logo turns on behind the prompt: later shots of its corner differ.
  int changed = 0;
  for (int tries = 0; tries < 10 && changed < 50; ++tries) {
    std::this_thread::sleep_for(150ms);
    if (std::optional<TScreenshot> later = Screenshot()) changed = Differences(*first, *later, 8, 8, 84, 96);
  }
  EXPECT_GE(changed, 50) << "the saver stood still while the prompt was up";
  ExpectGrabState(kGrabbedCursorShown, "prompt up");

  Xdotool("type 'Open sesamE'");
  Xdotool("key Return");
  EXPECT_TRUE(WaitUntilGone("Password", 10s)) << "a wrong password left the prompt up";
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(VisibleWindowNamed(kTitle).empty()) << "a wrong password ended the saver";
  ExpectGrabState(kGrabbedCursorHidden, "after a wrong password");

  // The saver has the keyboard again: a key asks once more.
  Xdotool("key b");
  ASSERT_FALSE(WaitForWindowNamed("Password", 30s).empty()) << "no second prompt; " << saver.Report();
  std::this_thread::sleep_for(300ms);
  Xdotool("type 'Open sesame'");
  Xdotool("key Return");
  EXPECT_GE(EndsWithinTenSeconds(saver), 0) << "the right password did not end the saver with exit code 0";
#endif
}

// Where a button's caption is black inside its bevel, as rows of 0 and 1.
std::vector<std::string> ButtonInk(const TScreenshot& Shot, int X, int Y) {
  constexpr int kWidth = 73, kHeight = 25, kBevel = 3;
  std::vector<std::string> rows;
  for (int y = Y + kBevel; y < Y + kHeight - kBevel; ++y) {
    std::string row;
    for (int x = X + kBevel; x < X + kWidth - kBevel; ++x) row += Shot.At(x, y) == 0 ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

// ButtonInk once the window has painted: the same caption in two screenshots in a row, so
// that a loaded machine's late paint is waited for rather than compared.
template <typename TShoot>
std::vector<std::string> SettledButtonInk(TShoot Shoot, int32_t x, int32_t y) {
  std::vector<std::string> last;
  for (auto until = Clock::now() + 15s; Clock::now() < until;) {
    std::this_thread::sleep_for(300ms);
    std::optional<TScreenshot> shot = Shoot();
    if (!shot) continue;
    std::vector<std::string> ink = ButtonInk(*shot, x, y);
    const std::string all = std::accumulate(ink.begin(), ink.end(), std::string());
    if (ink == last && std::count(all.begin(), all.end(), '1') > 20) return ink;
    last = std::move(ink);
  }
  return last;
}

// The prompt over the running saver writes in its form's font, like the same dialog parts
// shown without the saver: its Cancel button's caption has exactly the ink of the
// change-password dialog's. (The saver draws large titles first, with a face the dialog
// font shares.)
TEST_F(SaverDisplayTest, PromptOverTheSaverWritesInItsFormsFont) {
  const std::string controlIni = Profile + "/control.ini";
  std::FILE* file = std::fopen(controlIni.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("[ScreenSaver.Tolvan]\nPWD=secret\n", file);
  std::fclose(file);
  std::vector<std::string> overSaver;
  {
    TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
    ASSERT_FALSE(WaitForWindow(30s).empty());
    // A key pressed before the saver has the keyboard goes elsewhere: press again until the
    // prompt shows (what the prompt looks like is the matter here, not the first key).
    std::string prompt;
    for (auto until = Clock::now() + 30s; prompt.empty() && Clock::now() < until;) {
      std::this_thread::sleep_for(1s);
      Xdotool("key a");
      prompt = WaitForWindowNamed("Password", 3s);
    }
    ASSERT_FALSE(prompt.empty()) << "no prompt after a key";
    TGeometry g = GeometryOf(prompt);
    overSaver = SettledButtonInk([this] { return Screenshot(); }, g.X + 128, g.Y + 64);
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.Wait(10s), 0);
  }
  std::remove(controlIni.c_str());  // no password: the dialog's Cancel is enabled and plain

  TChild dialog({TOLVAN_SAVER, "/a"}, Server->Display(), true);
  std::string window = WaitForWindowNamed("Change Password", 30s);
  ASSERT_FALSE(window.empty());
  TGeometry g = GeometryOf(window);
  const std::vector<std::string> alone = SettledButtonInk([this] { return Screenshot(); }, g.X + 128, g.Y + 88);
  const std::string all = std::accumulate(alone.begin(), alone.end(), std::string());
  EXPECT_GT(std::count(all.begin(), all.end(), '1'), 20) << "no caption on the dialog's Cancel";
  EXPECT_EQ(overSaver, alone) << "the prompt's Cancel is not written in the dialog font";
  dialog.Signal(SIGTERM);
  EXPECT_EQ(dialog.Wait(10s), 0);
}

// The dialogs of modes C and A on a real display, each the program's only window; a second
// start in any mode while one is open ends at once and shows nothing.
TEST_F(SaverDisplayTest, DialogModesShowTheirWindowAndKeepOtherStartsOut) {
  struct TCase {
    const char* Switch;
    const char* Title;
    int Width, Height;
  };
  const TCase cases[] = {{"/c", "About", 409, 281}, {"/a", "Change Password", 249, 121}};
  for (const TCase& c : cases) {
    TChild dialog({TOLVAN_SAVER, c.Switch}, Server->Display(), true);
    std::string window = WaitForWindowNamed(c.Title, 30s);
    ASSERT_FALSE(window.empty()) << c.Switch << ": no window titled \"" << c.Title << "\"; " << dialog.Report();
    TGeometry g = GeometryOf(window);
    EXPECT_EQ(g.Width, c.Width) << c.Switch;
    EXPECT_EQ(g.Height, c.Height) << c.Switch;
    EXPECT_NEAR(g.X, (1280 - c.Width) / 2, 2) << c.Switch << ": centred on the screen";

    for (const char* other : {"/s", "/c", "/a"})
      EXPECT_EQ(RunProgram({TOLVAN_SAVER, other}, Server->Display(), 10s), 0) << c.Switch << " then " << other;
    EXPECT_TRUE(VisibleWindowNamed(kTitle).empty()) << c.Switch << ": a saver came up beside it";
    EXPECT_EQ(VisibleWindowNamed(c.Title), window) << c.Switch << ": a second window of its kind";

    if (std::string(c.Switch) == "/c") {
      // The logo at 8,8 on white: its colours, and white where its black is left out.
      std::this_thread::sleep_for(300ms);
      std::optional<TScreenshot> shot = Screenshot();
      ASSERT_TRUE(shot.has_value());
      auto white = [](uint32_t p) { return p == 0xFFFFFF; };
      auto coloured = [](uint32_t p) { return std::abs(R(p) - B(p)) > 60; };
      EXPECT_GT(Count(*shot, g.X + 8, g.Y + 8, g.X + 84, g.Y + 96, coloured), 1000);
      EXPECT_GT(Count(*shot, g.X + 8, g.Y + 8, g.X + 84, g.Y + 96, white), 100);
      EXPECT_EQ(Count(*shot, g.X + 8, g.Y + 8, g.X + 84, g.Y + 96, [](uint32_t p) { return p == 0; }), 0);
      Xdotool("key Escape");  // on OK, which has the focus
    } else {
      Xdotool("key Escape");  // Cancel, and its message box
      ASSERT_FALSE(WaitForWindowNamed("Message", 30s).empty()) << "no message after Cancel; " << dialog.Report();
      std::this_thread::sleep_for(200ms);
      Xdotool("key Return");
    }
    EXPECT_GE(EndsWithinTenSeconds(dialog), 0) << c.Switch << " did not end with exit code 0";
  }
}

}  // namespace
