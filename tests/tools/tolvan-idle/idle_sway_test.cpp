// The watcher on a wlroots compositor: Debian 12's sway 1.7 offers org_kde_kwin_idle.

#include <signal.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/platform/backends/wayland/display/SwaySession.h"
#include "tests/tools/tolvan-idle/IdleSession.h"
#include "tests/tools/tolvan-idle/ReadableCopies.h"

using namespace std::chrono_literals;

TEST(IdleSway, TheCompositorsIdleTimeStartsTheSaverAndInputEndsThePeriod) {
  std::string why = TSwaySession::Unavailable({"wtype"});
  if (!why.empty()) GTEST_SKIP() << why;
  TSwaySession sway;
  ASSERT_TRUE(sway.Started()) << sway.Log();
  // The watcher and its saver run as nobody, as the compositor does; there is no session bus.
  TReadableCopies programs;
  auto watcher = sway.Start({programs.Of(TOLVAN_IDLE), "--verbose", "--idle-seconds", "2", "--command", "sleep 30"});
  ASSERT_TRUE(watcher->WaitForLine("tolvan-idle: watching idleness through org_kde_kwin_idle", 20s))
      << watcher->Report();
  auto started = watcher->WaitForLine(kStarted, 20s);
  ASSERT_TRUE(started) << watcher->Report();
  kill(pid_t(std::atoi(started->c_str() + started->find("pid ") + 4)), SIGKILL);
  ASSERT_TRUE(watcher->WaitForLine(kEnded, 20s)) << watcher->Report();
  // No input yet: the same period.
  EXPECT_FALSE(watcher->WaitForLine(kStarted, 5s)) << watcher->Report();
  sway.Run({FindProgram("wtype"), "x"});
  EXPECT_TRUE(watcher->WaitForLine(kStarted, 20s)) << watcher->Report();
}

// A player's window with an idle inhibitor keeps the idle time from running; once it closes
// the saver comes.
TEST(IdleSway, AWindowWithAnIdleInhibitorKeepsTheSaverAway) {
  std::string why = TSwaySession::Unavailable({});
  if (!why.empty()) GTEST_SKIP() << why;
  TSwaySession sway;
  ASSERT_TRUE(sway.Started()) << sway.Log();
  TReadableCopies programs;
  auto player = sway.Start({programs.Of(TOLVAN_IDLE_CLIENT), "wayland-inhibit"});
  ASSERT_TRUE(player->WaitForLine("ready", 20s)) << player->Report();
  auto watcher = sway.Start({programs.Of(TOLVAN_IDLE), "--verbose", "--idle-seconds", "2", "--command", "sleep 30"});
  ASSERT_TRUE(watcher->WaitForLine("tolvan-idle: watching", 20s)) << watcher->Report();
  EXPECT_FALSE(watcher->WaitForLine(kStarted, 6s)) << watcher->Report();
  player->Signal(SIGTERM);
  player->Wait(5s);
  EXPECT_TRUE(watcher->WaitForLine(kStarted, 20s)) << watcher->Report();
}

// A saver that finds the keyboard held (a locker has it) ends at once with exit code 3; a
// stand-in does so here. The watcher starts it once in each idle period, never again and
// again while the session stays idle.
TEST(IdleSway, ASaverThatFindsTheKeyboardHeldStartsOncePerIdlePeriod) {
  std::string why = TSwaySession::Unavailable({"wtype"});
  if (!why.empty()) GTEST_SKIP() << why;
  TSwaySession sway;
  ASSERT_TRUE(sway.Started()) << sway.Log();
  TReadableCopies programs;
  auto watcher =
      sway.Start({programs.Of(TOLVAN_IDLE), "--verbose", "--idle-seconds", "2", "--command", "sh -c 'exit 3'"});
  for (int period = 1; period <= 3; ++period) {
    SCOPED_TRACE("idle period " + std::to_string(period));
    ASSERT_TRUE(watcher->WaitForLine(kStarted, 20s)) << watcher->Report();
    auto ended = watcher->WaitForLine(kEnded, 20s);
    ASSERT_TRUE(ended) << watcher->Report();
    EXPECT_EQ(*ended, std::string(kEnded) + " (3)");
    // Twice the idle time and more without a start: the period is spent.
    EXPECT_FALSE(watcher->WaitForLine(kStarted, 5s)) << watcher->Report();
    sway.Run({FindProgram("wtype"), "x"});
  }
}
