#include "platform/system/InstanceClaim.h"

#include <gtest/gtest.h>

#include "tests/platform/system/ClaimingChild.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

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
