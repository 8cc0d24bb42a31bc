// The watcher on an X server: the server's own screen-saver timer starts the saver, and what
// keeps a screen awake keeps it away.

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/tools/tolvan-idle/IdleSession.h"

using namespace std::chrono_literals;

namespace {

// Long enough for several idle periods of the tests' short timers to pass unseen.
constexpr auto kQuiet = 6s;
constexpr auto kWait = 20s;

class IdleX11 : public testing::Test {
 protected:
  void SetUp() override {
    std::string why = TIdleX11Session::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    Session_ = std::make_unique<TIdleX11Session>();
    ASSERT_TRUE(Session_->Started()) << Session_->Why();
  }
  void SetServerTimeout(int seconds) { ASSERT_EQ(Session_->Run({FindProgram("xset"), "s", std::to_string(seconds)}), 0); }
  pid_t StartedPid(TChild& watcher, std::chrono::milliseconds timeout = kWait) {
    auto line = watcher.WaitForLine(kStarted, timeout);
    if (!line) return -1;
    return pid_t(std::atoi(line->c_str() + line->find("pid ") + 4));
  }
  std::unique_ptr<TIdleX11Session> Session_;
};

// The real saver: started by the server's timer (xset s 4), ended by a key, started again
// by the next idle period.
TEST_F(IdleX11, TheServersTimerStartsTheSaverAndAKeyEndsItUntilTheNextPeriod) {
#ifndef TOLVAN_SAVER
  GTEST_SKIP() << "the saver is not built";
#else
  SetServerTimeout(4);
  auto watcher = Session_->Start({TOLVAN_IDLE, "--verbose", "--command", std::string(TOLVAN_SAVER) + " /s"});
  ASSERT_GT(StartedPid(*watcher), 0) << watcher->Report();
  // The saver shows before it reads the key: wait for its window.
  std::string found;
  for (int i = 0; i < 300 && found.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    found = CommandOutput("DISPLAY=" + Session_->Display() + " xdotool search --onlyvisible --name . 2>/dev/null");
  }
  ASSERT_FALSE(found.empty()) << watcher->Report();
  // A window can be visible before the saver holds the keyboard (on a loaded machine, for a
  // while): a key pressed then goes to the root window, so keep pressing, as a user would.
  bool ended = false;
  for (auto until = std::chrono::steady_clock::now() + kWait; !ended && std::chrono::steady_clock::now() < until;) {
    Session_->PressKey();
    ended = watcher->WaitForLine(kEnded, 1s).has_value();
  }
  ASSERT_TRUE(ended) << watcher->Report();
  EXPECT_GT(StartedPid(*watcher), 0) << watcher->Report();
#endif
}

// A saver that ends without input (a crash, a kill) is not started again in the same idle
// period; input and the next period bring it back.
TEST_F(IdleX11, AKilledSaverComesBackAtTheNextIdlePeriodNotAtOnce) {
  SetServerTimeout(2);
  auto watcher = Session_->StartWatcher("sleep 30");
  // The period starts once the watcher watches: one that began while it was still starting
  // (a slow start under a sanitizer on a loaded machine) is not what this test is about.
  ASSERT_TRUE(watcher->WaitForLine("tolvan-idle: watching", kWait)) << watcher->Report();
  Session_->PressKey();
  pid_t saver = StartedPid(*watcher);
  ASSERT_GT(saver, 0) << watcher->Report();
  kill(saver, SIGKILL);
  ASSERT_TRUE(watcher->WaitForLine(kEnded, kWait)) << watcher->Report();
  EXPECT_FALSE(watcher->WaitForLine(kStarted, kQuiet)) << watcher->Report();
  Session_->PressKey();
  EXPECT_GT(StartedPid(*watcher), 0) << watcher->Report();
}

// What a video player holds keeps the saver away; once it lets go the saver starts.
TEST_F(IdleX11, APlayersHoldKeepsTheSaverAwayUntilItEnds) {
  for (const char* hold : {"suspend", "inhibit"}) {
    SCOPED_TRACE(hold);
    // A new period: the one before may be idle already, and the watcher would start at once.
    Session_->PressKey();
    auto watcher = Session_->StartWatcher("sleep 30", {"--idle-seconds", "4"});
    // The D-Bus service is the watcher's: the player asks once the watcher serves it.
    ASSERT_TRUE(watcher->WaitForLine("tolvan-idle: watching", kWait)) << watcher->Report();
    auto player = Session_->StartClient(hold);
    ASSERT_TRUE(player);
    EXPECT_FALSE(watcher->WaitForLine(kStarted, kQuiet)) << watcher->Report();
    player->Signal(SIGTERM);
    player->Wait(5s);
    EXPECT_GT(StartedPid(*watcher), 0) << watcher->Report();
    watcher->Signal(SIGTERM);
    EXPECT_EQ(watcher->Wait(5s), 0);
  }
}

// KDE keeps the inhibitors in its power management: its policy agent is asked.
TEST_F(IdleX11, KdesPowerManagementHoldingAnInhibitionKeepsTheSaverAway) {
  auto agent = Session_->StartClient("policy-agent");
  ASSERT_TRUE(agent);
  auto watcher = Session_->StartWatcher("sleep 30", {"--idle-seconds", "2"});
  ASSERT_TRUE(watcher->WaitForLine("tolvan-idle: not starting: KDE's power management", kWait)) << watcher->Report();
  EXPECT_FALSE(watcher->WaitForLine(kStarted, 3s)) << watcher->Report();
}

// Another screen saver, another watcher, or the user's own choice: the watcher stays out and
// says why once.
TEST_F(IdleX11, StaysOutOfTheWayOfXScreenSaverAndOfIdleWatchZero) {
  {
    std::ofstream(Session_->ConfigDir() + "/control.ini") << "[ScreenSaver.Tolvan]\nIdleWatch=0\n";
    auto watcher = Session_->StartWatcher("sleep 30", {"--idle-seconds", "1"});
    EXPECT_TRUE(watcher->WaitForLine("tolvan-idle: IdleWatch=0 in control.ini", kWait)) << watcher->Report();
    EXPECT_FALSE(watcher->WaitForLine(kStarted, 3s)) << watcher->Report();
    watcher->Signal(SIGTERM);
    watcher->Wait(5s);
    std::ofstream(Session_->ConfigDir() + "/control.ini") << "[ScreenSaver.Tolvan]\n";
  }
  std::string daemon = FindProgram("xscreensaver"), command = FindProgram("xscreensaver-command");
  std::string runuser = FindProgram("runuser");
  if (daemon.empty() || command.empty()) GTEST_SKIP() << "xscreensaver is not installed";
  passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || runuser.empty() || nobody == nullptr)
    GTEST_SKIP() << "needs root (and runuser) to run the daemon as nobody: it runs no programs as root";
  std::string home = Session_->ConfigDir() + "/home";
  std::filesystem::create_directories(home);
  chmod(Session_->ConfigDir().c_str(), 0755);
  ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  auto asNobody = [&](std::vector<std::string> argv) {
    std::vector<std::string> line{runuser, "-u", "nobody", "--", "/usr/bin/env", "HOME=" + home};
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
  };
  TChild xscreensaver(asNobody({daemon, "-no-splash"}), Session_->Display(), true);
  bool up = false;
  for (int i = 0; i < 150 && !up; ++i) {
    std::this_thread::sleep_for(200ms);
    up = RunProgram(asNobody({command, "-version"}), Session_->Display()) == 0;
  }
  ASSERT_TRUE(up) << xscreensaver.Report();
  auto watcher = Session_->StartWatcher("sleep 30", {"--idle-seconds", "1"});
  EXPECT_EQ(watcher->Wait(kWait), 0);
  watcher->ReadToEnd(1s);
  EXPECT_NE(watcher->Report().find("XScreenSaver's daemon runs"), std::string::npos) << watcher->Report();
}

TEST_F(IdleX11, OneWatcherPerSessionWhenFiveStartAtOnce) {
  std::vector<std::unique_ptr<TChild>> watchers;
  for (int i = 0; i < 5; ++i) watchers.push_back(Session_->StartWatcher("sleep 30", {"--idle-seconds", "600"}));
  int ended = 0;
  for (auto& watcher : watchers)
    if (watcher->WaitForLine("tolvan-idle: another watcher runs", 5s)) ++ended;
  EXPECT_EQ(ended, 4);
}

}  // namespace
