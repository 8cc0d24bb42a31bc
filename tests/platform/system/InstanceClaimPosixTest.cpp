/*
 * Tests that an instance claim is seen only under the display it was made on, and that a set
 * WAYLAND_DISPLAY decides in place of DISPLAY.
 */
#include "platform/system/InstanceClaim.h"

#include <gtest/gtest.h>

#include "tests/platform/system/ClaimingChild.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

TEST(InstanceClaimPosixTest, ClaimIsForItsOwnDisplay) {
  const std::string title = TestTitle("display");
  // WAYLAND_DISPLAY is unset first, so DISPLAY ":7" is what the claim is tied to.
  TScopedEnvironment wayland("WAYLAND_DISPLAY", std::nullopt);
  TScopedEnvironment display("DISPLAY", ":7");
  auto claim = TInstanceClaim::Claim(title);
  ASSERT_NE(claim, nullptr);
  EXPECT_TRUE(InstanceExists(title));
  {
    TScopedEnvironment other("DISPLAY", ":8");
    EXPECT_FALSE(InstanceExists(title)) << "another display saw the claim";
  }
  {
    TScopedEnvironment waylandToo("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_FALSE(InstanceExists(title)) << "the Wayland display decides when set";
  }
}

}  // namespace
