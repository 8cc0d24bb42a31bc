/*
 * Tests how TTitleClaims answers Find for a title and which titles it claims for other processes,
 * as InstanceExists reports. A title of a window here maps to that window's id, and the
 * application's title maps to kOtherProcess. A title held by another process, here a
 * TClaimingChild, also maps to kOtherProcess, and anything else maps to 0. Window claims move with
 * renames and end with ForgetWindow. ClaimApplicationTitle succeeds only for a title no other
 * instance and no window here holds.
 */
#include "platform/system/TitleClaims.h"

#include <gtest/gtest.h>

#include "platform/system/InstanceClaim.h"
#include "tests/platform/system/ClaimingChild.h"

namespace {

// Find returns this for titles handled by the application or by another instance rather than by a
// window here.
constexpr TTitleClaims::TWindowId kOther = TTitleClaims::kOtherProcess;

TEST(TitleClaimsTest, FindsWindowsHereThenTheApplicationThenOtherInstances) {
  const std::string window = TestTitle("find window");
  const std::string hosted = TestTitle("find hosted");
  const std::string application = TestTitle("find application");
  const std::string elsewhere = TestTitle("find elsewhere");
  TClaimingChild other(elsewhere);
  ASSERT_TRUE(other.Claimed());
  TTitleClaims claims;
  claims.SetWindowTitle(3, window);
  // The false argument makes the window findable here without claiming its title for other
  // processes, as the hosted case shows.
  claims.SetWindowTitle(4, hosted, false);
  claims.SetApplicationTitle(application);

  struct TCase {
    std::string Title;
    TTitleClaims::TWindowId Found;
    bool OthersFindIt;
  } cases[] = {
      {window, 3, true},
      {hosted, 4, false},  // a window in another program's window is that program's
      {application, kOther, true},
      {elsewhere, kOther, true},
      {TestTitle("find nobody"), 0, false},
      {"", 0, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(claims.Find(c.Title), c.Found) << c.Title;
    EXPECT_EQ(InstanceExists(c.Title), c.OthersFindIt) << c.Title;
  }
}

TEST(TitleClaimsTest, WindowClaimsFollowTheirTitlesAndEndWithTheWindow) {
  const std::string first = TestTitle("rename first");
  const std::string second = TestTitle("rename second");
  TTitleClaims claims;
  claims.SetWindowTitle(1, first);
  ASSERT_TRUE(InstanceExists(first));
  // Renaming a window releases its old title and claims the new one.
  claims.SetWindowTitle(1, second);
  EXPECT_FALSE(InstanceExists(first)) << "the old title stayed claimed";
  EXPECT_TRUE(InstanceExists(second));
  EXPECT_EQ(claims.Find(first), 0u);
  // Forgetting the window drops both its claim and its lookup.
  claims.ForgetWindow(1);
  EXPECT_FALSE(InstanceExists(second));
  EXPECT_EQ(claims.Find(second), 0u);
}

// A window of the application's title leaves the claim to the application, which keeps it
// when the window goes; the window takes it back when the application's title changes.
TEST(TitleClaimsTest, TheApplicationClaimOutlivesAWindowOfTheSameTitle) {
  const std::string title = TestTitle("shared");
  const std::string later = TestTitle("shared later");
  TTitleClaims claims;
  claims.SetWindowTitle(1, title);
  claims.SetApplicationTitle(title);
  // Trace: window 1 claims the title, then the application takes it over, and window 2 gets the
  // same title while the application holds the claim.
  claims.SetWindowTitle(2, title);
  // With window 1 gone, the application still holds the claim.
  claims.ForgetWindow(1);
  EXPECT_TRUE(InstanceExists(title));
  // When the application moves to a new title, window 2 takes the old title's claim back.
  claims.SetApplicationTitle(later);
  EXPECT_TRUE(InstanceExists(later));
  claims.ForgetWindow(2);
  // So forgetting window 2 releases the old title.
  EXPECT_FALSE(InstanceExists(title)) << "the window's claim outlived it";
  EXPECT_TRUE(InstanceExists(later));
}

TEST(TitleClaimsTest, TheApplicationTitleIsClaimedOnlyWhenNobodyHasIt) {
  const std::string taken = TestTitle("claim taken");
  const std::string shown = TestTitle("claim shown");
  const std::string free = TestTitle("claim free");
  TClaimingChild other(taken);
  ASSERT_TRUE(other.Claimed());
  TTitleClaims claims;
  claims.SetApplicationTitle(TestTitle("claim before"));
  claims.SetWindowTitle(1, shown);

  // Another process holds this title.
  EXPECT_FALSE(claims.ClaimApplicationTitle(taken));
  // A window here holds this title.
  EXPECT_FALSE(claims.ClaimApplicationTitle(shown)) << "a window here has the title";
  EXPECT_EQ(claims.ApplicationTitle(), TestTitle("claim before")) << "a refused claim changed the title";

  EXPECT_TRUE(claims.ClaimApplicationTitle(free));
  EXPECT_EQ(claims.ApplicationTitle(), free);
  EXPECT_TRUE(InstanceExists(free));
  // A successful claim releases the application's previous title.
  EXPECT_FALSE(InstanceExists(TestTitle("claim before")));
  EXPECT_TRUE(claims.ClaimApplicationTitle(free)) << "claiming its own title again";

  other.Kill();
  // Once the child that held the title is killed, the claim goes through.
  EXPECT_TRUE(claims.ClaimApplicationTitle(taken)) << "the title is free once its holder died";
}

}  // namespace
