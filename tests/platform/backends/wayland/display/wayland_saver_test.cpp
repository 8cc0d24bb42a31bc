// The real program on a headless sway with two outputs, seen through grim and driven by wtype:
// the saver covers both outputs above everything, keys end it, the password prompt comes
// above it, an idle daemon starts it, and it ends when the compositor goes.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "tests/platform/backends/wayland/display/SwaySession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFirstW = TSwaySession::kFirstWidth, kFirstH = TSwaySession::kFirstHeight;
constexpr int kSecondW = TSwaySession::kSecondWidth, kSecondH = TSwaySession::kSecondHeight;
// What sway shows where no surface is: its clear colour.
constexpr uint32_t kDesktop = 0x3F3F3F;
constexpr uint32_t kDialogFace = 0xC0C0C0;

bool Grey(uint32_t p) { return R(p) > 150 && std::abs(R(p) - B(p)) < 40 && std::abs(R(p) - G(p)) < 40; }
bool Red(uint32_t p) { return R(p) > 180 && G(p) < 60 && B(p) < 60; }
bool Blue(uint32_t p) { return B(p) > 150 && R(p) < 80 && G(p) < 80; }
bool Desktop(uint32_t p) { return p == kDesktop; }
bool Face(uint32_t p) { return p == kDialogFace; }
bool White(uint32_t p) { return p == 0xFFFFFF; }

class WaylandSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason = TSwaySession::Unavailable({"wtype"});
    if (!reason.empty()) GTEST_SKIP() << reason;
    Session = std::make_unique<TSwaySession>();
    ASSERT_TRUE(Session->Started()) << "headless sway did not start; " << Session->Log();
    // The saver and its rule lines where nobody can run and read them.
    Program = Session->Home() + "/tolvan-saver";
    fs::copy_file(TOLVAN_SAVER, Program);
    fs::copy_file(fs::path(TOLVAN_SAVER).parent_path() / "Living.txt", Session->Home() + "/Living.txt");
    fs::permissions(Program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(Session->Home() + "/Living.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                         fs::perms::group_read | fs::perms::others_read);
  }

  std::vector<std::string> SaverSettings() const {
    return {"TOLVAN_CONFIG_DIR=" + Session->Home() + "/.config"};
  }
  std::unique_ptr<TChild> StartSaver(const std::string& Switch = "/s") {
    return Session->Start({Program, Switch}, SaverSettings());
  }

  // The keys typed by a virtual keyboard of wtype's own, made when it starts: the short sleep
  // first lets the saver take the new keyboard before the keys come.
  void Type(const std::vector<std::string>& Arguments) {
    std::vector<std::string> line{FindProgram("wtype"), "-s", "500"};
    line.insert(line.end(), Arguments.begin(), Arguments.end());
    EXPECT_EQ(Session->Run(line), 0) << "wtype failed";
  }

  // The desktop once the marble covers both outputs, or the last look after the timeout.
  std::optional<TPicture> WaitForMarble(std::chrono::seconds Timeout) {
    std::optional<TPicture> shot;
    for (auto until = Clock::now() + Timeout; Clock::now() < until; std::this_thread::sleep_for(200ms)) {
      shot = Session->Screenshot();
      if (shot && shot->Width >= kFirstW + kSecondW && CoveredByMarble(*shot)) return shot;
    }
    return shot;
  }
  static bool CoveredByMarble(const TPicture& Shot) {
    return Count(Shot, kFirstW, 0, kFirstW + kSecondW, kSecondH, Grey) > kSecondW * kSecondH * 9 / 10 &&
           Count(Shot, 0, 100, kFirstW, kFirstH - 60, Grey) > kFirstW * (kFirstH - 160) * 9 / 10;
  }

  // The scene on the first output, marble alone on the second, and no pixel of the desktop
  // on either where only marble can be.
  static void ExpectSceneOnTheFirstOutput(const TPicture& Shot) {
    EXPECT_GT(Count(Shot, 80, 20, 220, 70, Red), 200) << "the red titles";
    EXPECT_GT(Count(Shot, 960, 40, 1272, 70, Blue), 200) << "the blue title";
    EXPECT_GT(Count(Shot, 8, 66, 1272, 76, Red), 1000) << "the red rule line";
    EXPECT_EQ(Count(Shot, kFirstW, 0, kFirstW + kSecondW, kSecondH, Red), 0) << "a title on the second output";
    EXPECT_EQ(Count(Shot, kFirstW, 0, kFirstW + kSecondW, kSecondH, Blue), 0) << "a title on the second output";
    EXPECT_EQ(Count(Shot, kFirstW, 0, kFirstW + kSecondW, kSecondH, Desktop), 0) << "the desktop shows";
    EXPECT_EQ(Count(Shot, 0, 200, kFirstW, kFirstH - 60, Desktop), 0) << "the desktop shows";
  }

  // The exit code once the program has ended, printing how long that took; nullopt when it
  // still runs after ten seconds. How soon a key ends the saver is a figure of ./bench.sh
  // (sway_key_to_exit_ms), measured on a quiet machine; here it only has to end it.
  static std::optional<int> EndOf(TChild& Program, const char* After) {
    auto start = Clock::now();
    std::optional<int> code = Program.Wait(10s);
    long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    if (code) std::printf("the saver ended %ld ms after %s\n", ms, After);
    return code;
  }

  std::unique_ptr<TSwaySession> Session;
  std::string Program;
};

TEST_F(WaylandSaverTest, CoversBothOutputsWithTheSceneOnTheFirstAndEndsOnAKey) {
  auto saver = StartSaver();
  std::optional<TPicture> shot = WaitForMarble(30s);
  ASSERT_TRUE(shot && CoveredByMarble(*shot)) << "no marble over both outputs; " << saver->Report();
  ExpectSceneOnTheFirstOutput(*shot);
  Type({"a"});
  EXPECT_EQ(EndOf(*saver, "a key"), 0) << saver->Report();
}

// A key brings up the prompt over the running saver; a wrong password puts the saver back,
// the right one ends it. The key that woke the saver must not be typed into the box, or the
// right password would fail.
TEST_F(WaylandSaverTest, PasswordPromptOverTheSaverLetsOnlyTheRightPasswordEndIt) {
#ifndef TOLVAN_PASSWD_TOOL
  GTEST_SKIP() << "tolvan-passwd is not part of this build";
#else
  // The tests' build of the tool stores a small iteration count, so each check is quick.
  std::string set = "printf '%s\\n' 'Open sesame' | TOLVAN_CONFIG_DIR=" + Session->Home() +
                    "/.config TOLVAN_TEST_PBKDF2_ITERATIONS=1000 " TOLVAN_PASSWD_TOOL " --set";
  ASSERT_EQ(std::system(set.c_str()), 0);
  fs::path config = Session->Home() + "/.config";
  for (const auto& entry : fs::recursive_directory_iterator(config))
    ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(config.c_str(), 65534, 65534), 0);

  auto saver = StartSaver();
  ASSERT_TRUE(WaitForMarble(30s)) << saver->Report();
  auto promptShows = [&](bool Expected) {
    for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(200ms)) {
      std::optional<TPicture> shot = Session->Screenshot();
      if (shot && (Count(*shot, 0, 0, shot->Width, shot->Height, Face) > 249 * 97 / 2) == Expected) return true;
    }
    return false;
  };
  Type({"a"});
  ASSERT_TRUE(promptShows(true)) << "no prompt over the saver after a key; " << saver->Report();
  Type({"Open sesamE", "-k", "Return"});
  EXPECT_TRUE(promptShows(false)) << "a wrong password left the prompt up";
  std::this_thread::sleep_for(500ms);
  std::optional<TPicture> back = Session->Screenshot();
  ASSERT_TRUE(back);
  EXPECT_TRUE(CoveredByMarble(*back)) << "the saver is not back after a wrong password; " << saver->Report();

  Type({"a"});
  ASSERT_TRUE(promptShows(true)) << "no prompt the second time; " << saver->Report();
  Type({"Open sesame", "-k", "Return"});
  EXPECT_EQ(EndOf(*saver, "the right password"), 0) << saver->Report();
#endif
}

// An ordinary window opened while the saver runs (a terminal) goes beneath it: the saver's
// pixels stay, and keys still reach the saver.
TEST_F(WaylandSaverTest, AWindowOfAnotherProgramStaysBeneath) {
  if (FindProgram("foot").empty()) GTEST_SKIP() << "foot is not installed";
  auto saver = StartSaver();
  ASSERT_TRUE(WaitForMarble(30s)) << saver->Report();
  // nobody's login shell refuses to run: the terminal runs a command of its own.
  auto terminal = Session->Start({FindProgram("foot"), "sleep", "60"});
  bool mapped = false;
  for (auto until = Clock::now() + 20s; !mapped && Clock::now() < until; std::this_thread::sleep_for(200ms))
    mapped = Session->Ask("get_tree").find("\"app_id\": \"foot\"") != std::string::npos;
  ASSERT_TRUE(mapped) << "the terminal never showed; " << terminal->Report();
  std::this_thread::sleep_for(1s);
  std::optional<TPicture> shot = Session->Screenshot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(CoveredByMarble(*shot)) << "the terminal came above the saver";
  ExpectSceneOnTheFirstOutput(*shot);
  Type({"a"});
  EXPECT_EQ(EndOf(*saver, "a key over the terminal"), 0) << saver->Report();
}

// An output plugged in while the saver runs is covered too, with marble; the scene stays on
// the first.
TEST_F(WaylandSaverTest, AnOutputAddedWhileItRunsIsCoveredToo) {
  auto saver = StartSaver();
  ASSERT_TRUE(WaitForMarble(30s)) << saver->Report();
  ASSERT_EQ(Session->Run({FindProgram("swaymsg"), "create_output"}), 0);
  ASSERT_EQ(Session->Run({FindProgram("swaymsg"), "output HEADLESS-3 mode 800x600 position 0 768"}), 0);
  std::optional<TPicture> shot;
  bool covered = false;
  for (auto until = Clock::now() + 20s; !covered && Clock::now() < until; std::this_thread::sleep_for(200ms)) {
    shot = Session->Screenshot();
    covered = shot && shot->Height >= 768 + 600 && CoveredByMarble(*shot) &&
              Count(*shot, 0, 768, 800, 768 + 600, Grey) > 800 * 600 * 9 / 10;
  }
  ASSERT_TRUE(covered) << "the new output is not covered; " << saver->Report();
  ExpectSceneOnTheFirstOutput(*shot);
  Type({"a"});
  EXPECT_EQ(EndOf(*saver, "a key"), 0) << saver->Report();
}

// The about dialog is an ordinary window of the desktop; the compositor's close request
// (what a close button or a key binding sends) ends it.
TEST_F(WaylandSaverTest, TheAboutDialogIsAnOrdinaryWindowThatClosesOnRequest) {
  auto about = StartSaver("/c");
  bool mapped = false;
  for (auto until = Clock::now() + 20s; !mapped && Clock::now() < until; std::this_thread::sleep_for(200ms))
    mapped = Session->Ask("get_tree").find("\"app_id\": \"tolvan-saver\"") != std::string::npos;
  ASSERT_TRUE(mapped) << "no window of the dialog; " << about->Report();
  std::optional<TPicture> shot;
  for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(200ms)) {
    shot = Session->Screenshot();
    if (shot && Count(*shot, 0, 0, shot->Width, shot->Height, White) > 50000) break;
  }
  ASSERT_TRUE(shot);
  // The dialog is some 400 x 280 pixels, most of them white.
  EXPECT_GT(Count(*shot, 0, 0, shot->Width, shot->Height, White), 50000) << "the dialog does not show";
  ASSERT_EQ(Session->Run({FindProgram("swaymsg"), "[app_id=tolvan-saver] kill"}), 0);
  EXPECT_EQ(EndOf(*about, "the close request"), 0) << about->Report();
}

// The dialogs as a desktop sees them: windows of the desktop entry's application id, with the
// titles they have on X11, framed by the compositor; the change-password dialog opened from
// the about dialog (its Password button, "p") is the about dialog's child. The parent is read
// from the protocol the program speaks (WAYLAND_DEBUG): sway's tree does not show it.
TEST_F(WaylandSaverTest, TheDialogsAreTheDesktopEntrysWindowsAndThePasswordDialogTheAboutDialogsChild) {
  auto about = Session->Start({Program, "/c"}, {SaverSettings()[0], "WAYLAND_DEBUG=1"});
  auto dialogs = [&] {
    std::string tree = Session->Ask("get_tree");
    int count = 0;
    for (size_t at = tree.find("\"app_id\": \"tolvan-saver\""); at != std::string::npos;
         at = tree.find("\"app_id\": \"tolvan-saver\"", at + 1))
      ++count;
    return std::make_pair(count, tree);
  };
  // The protocol's lines are read on the way, so that the program never waits on a full pipe.
  auto waitForDialogs = [&](int Count) {
    for (auto until = Clock::now() + 20s; Clock::now() < until; about->ReadToEnd(200ms))
      if (dialogs().first == Count) return true;
    return false;
  };
  ASSERT_TRUE(waitForDialogs(1)) << "no about dialog; " << about->Report();
  Type({"p"});
  ASSERT_TRUE(waitForDialogs(2)) << "no change-password dialog beside the about dialog; " << dialogs().second;
  std::string tree = dialogs().second;
  EXPECT_NE(tree.find("\"name\": \"About\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"name\": \"Change Password\""), std::string::npos) << tree;

  about->Signal(SIGTERM);
  about->ReadToEnd(10s);
  about->Wait(10s);
  // Each toplevel by its title, then what was asked of each.
  std::map<std::string, std::string> titled;
  std::map<std::string, std::string> parentOf;
  std::set<std::string> framed;
  const std::regex title(R"re(-> (xdg_toplevel@\d+)\.set_title\("([^"]*)"\))re");
  const std::regex parent(R"re(-> (xdg_toplevel@\d+)\.set_parent\((xdg_toplevel@\d+|nil)\))re");
  const std::regex decoration(
      R"re(-> zxdg_decoration_manager_v1@\d+\.get_toplevel_decoration\(new id zxdg_toplevel_decoration_v1@\d+, )re"
      R"re((xdg_toplevel@\d+)\))re");
  for (const std::string& line : about->Lines()) {
    std::smatch m;
    if (std::regex_search(line, m, title)) titled[m[2]] = m[1];
    if (std::regex_search(line, m, parent)) parentOf[m[1]] = m[2];
    if (std::regex_search(line, m, decoration)) framed.insert(m[1]);
  }
  ASSERT_EQ(titled.count("About"), 1u) << about->Report();
  ASSERT_EQ(titled.count("Change Password"), 1u) << about->Report();
  EXPECT_EQ(parentOf[titled["Change Password"]], titled["About"]) << "the change-password dialog's parent";
  EXPECT_TRUE(parentOf.count(titled["About"]) == 0 || parentOf[titled["About"]] == "nil")
      << "the about dialog has a parent";
  EXPECT_EQ(framed.count(titled["About"]), 1u) << "no frame asked of sway for the about dialog";
  EXPECT_EQ(framed.count(titled["Change Password"]), 1u) << "no frame asked of sway for the change-password dialog";
}

// README's line for sway: swayidle starts the saver once the desktop has been idle.
TEST_F(WaylandSaverTest, SwayidleStartsItWhenTheDesktopIsIdle) {
  if (FindProgram("swayidle").empty()) GTEST_SKIP() << "swayidle is not installed";
  std::string command = "TOLVAN_CONFIG_DIR=" + Session->Home() + "/.config " + Program + " /s";
  auto idle = Session->Start({FindProgram("swayidle"), "-w", "timeout", "1", command});
  std::optional<TPicture> shot = WaitForMarble(30s);
  EXPECT_TRUE(shot && CoveredByMarble(*shot)) << "the saver did not start on idle; " << idle->Report();
  Type({"a"});
}

// A compositor killed under it ends the saver with one line and a non-zero code, as the loss
// of the X server does.
TEST_F(WaylandSaverTest, EndsWhenTheCompositorGoes) {
  auto saver = StartSaver();
  ASSERT_TRUE(WaitForMarble(30s)) << saver->Report();
  ASSERT_EQ(kill(Session->CompositorPid(), SIGKILL), 0);
  std::optional<int> code = EndOf(*saver, "the compositor was killed");
  ASSERT_TRUE(code) << "still running 10 s after the compositor went";
  EXPECT_NE(*code, 0);
  EXPECT_LT(*code, 128) << "ended by a signal; " << saver->Report();
  ASSERT_EQ(saver->Lines().size(), 1u) << saver->Report();
  EXPECT_EQ(saver->Lines()[0].rfind("tolvan-saver: lost the connection to the display wayland-", 0), 0u)
      << saver->Lines()[0];
}

}  // namespace
