// The real program on a scaled desktop (GDK_SCALE=2): its window covers the whole screen,
// every pixel it shows is one of a 2 x 2 square of equal pixels with the titles where twice
// their unscaled place puts them, and a move of the mouse by one screen pixel ends it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/display/SaverDisplayFixture.h"

namespace {

using namespace std::chrono_literals;

class ScaledSaverDisplayTest : public SaverDisplayTest {
 protected:
  void SetUp() override {
    SaverDisplayTest::SetUp();
    setenv("GDK_SCALE", "2", 1);
  }
  void TearDown() override {
    unsetenv("GDK_SCALE");
    SaverDisplayTest::TearDown();
  }
};

// The 2 x 2 squares from the top-left corner whose four pixels are not all equal.
int UnevenSquares(const TScreenshot& Shot) {
  int uneven = 0;
  for (int y = 0; y + 1 < Shot.Height; y += 2) {
    for (int x = 0; x + 1 < Shot.Width; x += 2) {
      const uint32_t p = Shot.At(x, y);
      uneven += Shot.At(x + 1, y) != p || Shot.At(x, y + 1) != p || Shot.At(x + 1, y + 1) != p;
    }
  }
  return uneven;
}

TEST_F(ScaledSaverDisplayTest, ShowsEachPixelAsATwoByTwoSquareAndEndsOnAOnePixelMove) {
  Xdotool("mousemove 200 200");
  TChild saver({TOLVAN_SAVER, "/s"}, Server->Display(), true);
  std::string window = WaitForWindow(30s);
  ASSERT_FALSE(window.empty()) << "no window titled \"" << kTitle << "\"; " << saver.Report();
  TGeometry geometry = GeometryOf(window);
  EXPECT_EQ(geometry.Width, 1280);
  EXPECT_EQ(geometry.Height, 1024);

  std::this_thread::sleep_for(3s);
  std::optional<TScreenshot> shot = Screenshot();
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width, 1280);
  EXPECT_EQ(UnevenSquares(*shot), 0);
  // The red titles stand beside the logo at twice their unscaled place (80..220, 20..70).
  auto red = [](uint32_t p) { return R(p) > 180 && G(p) < 60 && B(p) < 60; };
  EXPECT_GT(Count(*shot, 160, 40, 440, 140, red), 800);

  // The mouse goes between two screen pixels of one pixel of the saver's: only a program that
  // tells them apart ends. The first position it hears of only tells where the mouse rests;
  // whether the window's appearance under the mouse already was one depends on the server,
  // so the mouse goes back too.
  Xdotool("mousemove 201 200");
  std::this_thread::sleep_for(300ms);
  if (!VisibleWindowNamed(kTitle).empty()) Xdotool("mousemove 200 200");
  EXPECT_GE(EndsWithinTenSeconds(saver), 0) << "the saver did not end after a move of one screen pixel";
}

}  // namespace
