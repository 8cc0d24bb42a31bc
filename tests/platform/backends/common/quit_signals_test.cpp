/*
 * Tests TQuitSignals, which takes over SIGTERM and SIGINT while it lives. The fixture installs a
 * counting handler as the one to be replaced. The tests then see that the callback runs in its
 * place and that the counting handler returns once the object is destroyed. A forked child shows
 * that a second SIGTERM falls through to the default action.
 */
#include "platform/backends/common/QuitSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::atomic<int> PreviousHandlerCalls{0};
void PreviousHandler(int) { PreviousHandlerCalls.fetch_add(1); }

bool WaitUntil(const std::atomic<int>& value, int wanted) {
  auto until = std::chrono::steady_clock::now() + 5s;
  while (value.load() < wanted) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Puts a recording handler on both signals for the test's length.
class QuitSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreviousHandlerCalls = 0;
    struct sigaction action {};
    action.sa_handler = PreviousHandler;
    sigemptyset(&action.sa_mask);
    // The action in place before the test is saved in Saved_ for each signal, and TearDown puts it
    // back.
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &Saved_[i]);
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &Saved_[i], nullptr);
  }

  static constexpr int kSignals[2] = {SIGTERM, SIGINT};
  struct sigaction Saved_[2] {};
};

TEST_F(QuitSignalsTest, EachSignalCallsBackThenThePreviousHandlersReturn) {
  for (int signal : kSignals) {
    std::atomic<int> calls{0};
    {
      TQuitSignals quit([&] { calls.fetch_add(1); });
      raise(signal);
      EXPECT_TRUE(WaitUntil(calls, 1)) << "signal " << signal;
      // While the object lives, the replaced handler must not run at all.
      EXPECT_EQ(PreviousHandlerCalls.load(), 0);
    }
    // After destruction the same signal reaches the previous handler again, exactly once, and the
    // callback count stays at one.
    raise(signal);
    EXPECT_EQ(PreviousHandlerCalls.load(), 1) << "signal " << signal;
    EXPECT_EQ(calls.load(), 1);
    PreviousHandlerCalls = 0;
  }
}

// A program that does not answer the first request still dies on the second.
TEST_F(QuitSignalsTest, SecondSignalTakesTheDefaultAction) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child restores the default action first, so its second raise ends it with SIGTERM
    // instead of reaching the fixture's handler. Exit code 2 marks a callback that never ran, and
    // 0 a second signal that was survived.
    signal(SIGTERM, SIG_DFL);
    std::atomic<int> calls{0};
    TQuitSignals quit([&] { calls.fetch_add(1); });
    raise(SIGTERM);
    if (!WaitUntil(calls, 1)) _exit(2);
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
