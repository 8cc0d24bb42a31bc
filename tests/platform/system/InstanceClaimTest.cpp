/*
 * Tests instance claims across processes and within one. A title held by a child is found and
 * cannot be claimed again until the child is killed. A claim covers only its exact title and ends
 * when its owner is destroyed.
 */
#include "platform/system/InstanceClaim.h"

#include <gtest/gtest.h>

#include "tests/platform/system/ClaimingChild.h"

namespace {

TEST(InstanceClaimTest, AnotherProcessIsFoundUntilItIsKilled) {
  const std::string title = TestTitle("kill");
  ASSERT_FALSE(InstanceExists(title));
  TClaimingChild child(title);
  ASSERT_TRUE(child.Claimed());
  EXPECT_TRUE(InstanceExists(title));
  EXPECT_EQ(TInstanceClaim::Claim(title), nullptr) << "two holders of one title";
  child.Kill();
  // A killed child gets no chance to clean up, so this shows that the claim does not depend on its
  // owner removing it.
  EXPECT_FALSE(InstanceExists(title)) << "a stale entry outlived kill -9";
  EXPECT_NE(TInstanceClaim::Claim(title), nullptr);
}

TEST(InstanceClaimTest, ClaimIsForTheExactTitleAndEndsWithItsOwner) {
  const std::string title = TestTitle("exact");
  {
    auto claim = TInstanceClaim::Claim(title);
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(InstanceExists(title));
    // A trailing blank or a change of case makes a different title.
    EXPECT_FALSE(InstanceExists(title + " "));
    EXPECT_FALSE(InstanceExists(TestTitle("EXACT")));
    EXPECT_EQ(TInstanceClaim::Claim(title), nullptr) << "this process claimed it twice";
    // Searches are never accepted; more of them than a socket's backlog holds still find the
    // claim.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(InstanceExists(title)) << "search " << i;
  }
  // Leaving the scope destroys the claim, which must end it.
  EXPECT_FALSE(InstanceExists(title));
}

}  // namespace
