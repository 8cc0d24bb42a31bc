#include "platform/system/InstanceClaim.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tests/platform/system/SettingsTestSupport.h"

namespace {

// Titles of our own, so a saver running on this machine or a parallel test run never meets them.
std::string TestTitle(const char* what) {
  return std::string("Tolvan test ") + what + " " + std::to_string(getpid());
}

// A child process that claims the title, reports, and waits to be killed.
class TClaimingChild {
 public:
  explicit TClaimingChild(const std::string& title) {
    int ready[2];
    if (pipe(ready) != 0) return;
    Pid_ = fork();
    if (Pid_ == 0) {
      close(ready[0]);
      auto claim = TInstanceClaim::Claim(title);
      char answer = claim ? 'y' : 'n';
      [[maybe_unused]] auto written = write(ready[1], &answer, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    Claimed_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~TClaimingChild() { Kill(); }

  bool Claimed() const { return Claimed_; }
  void Kill() {
    if (Pid_ <= 0) return;
    kill(Pid_, SIGKILL);
    waitpid(Pid_, nullptr, 0);
    Pid_ = -1;
  }

 private:
  pid_t Pid_ = -1;
  bool Claimed_ = false;
};

TEST(InstanceClaimTest, AnotherProcessIsFoundUntilItIsKilled) {
  const std::string title = TestTitle("kill");
  ASSERT_FALSE(InstanceExists(title));
  TClaimingChild child(title);
  ASSERT_TRUE(child.Claimed());
  EXPECT_TRUE(InstanceExists(title));
  EXPECT_EQ(TInstanceClaim::Claim(title), nullptr) << "two holders of one title";
  child.Kill();
  EXPECT_FALSE(InstanceExists(title)) << "a stale entry outlived kill -9";
  EXPECT_NE(TInstanceClaim::Claim(title), nullptr);
}

TEST(InstanceClaimTest, ClaimIsForTheExactTitleAndDisplayAndEndsWithItsOwner) {
  const std::string title = TestTitle("exact");
  TScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
  TScopedEnvironment display("DISPLAY", ":7");
  {
    auto claim = TInstanceClaim::Claim(title);
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(InstanceExists(title));
    EXPECT_FALSE(InstanceExists(title + " "));
    EXPECT_FALSE(InstanceExists(TestTitle("EXACT")));
    {
      TScopedEnvironment other("DISPLAY", ":8");
      EXPECT_FALSE(InstanceExists(title)) << "another display saw the claim";
    }
    {
      TScopedEnvironment waylandToo("WAYLAND_DISPLAY", "wayland-0");
      EXPECT_FALSE(InstanceExists(title)) << "the Wayland display decides when set";
    }
    // Searches are never accepted; more of them than the backlog holds still find the claim.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(InstanceExists(title)) << "search " << i;
  }
  EXPECT_FALSE(InstanceExists(title));
}

}  // namespace
