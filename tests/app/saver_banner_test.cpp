// The helpdesk banner and the rule-lines file it takes its text from.

#include <string>

#include "tests/app/SaverTestSupport.h"

namespace {

// Fixture for the helpdesk banner sprite: Banner() reaches the saver's spriteHelpdesk, so call it
// only after StartSaver.
class SaverBannerTest : public SaverTest {
 protected:
  TSprite& Banner() { return *Saver().spriteHelpdesk; }

  // Tries the banner's start once a second, as the saver's timer does, until it starts.
  void StartCrossing() {
    // Calls the timer handler directly with the saver as sender; after 1000 tries without the
    // banner showing, the assertion below fails the test.
    for (int tick = 0; tick < 1000 && !Banner().Visible(); ++tick) Saver().timerScreensaverTimer(&Saver());
    ASSERT_TRUE(Banner().Visible());
  }
};

TEST_F(SaverBannerTest, IsMadeFromTheFirstLineAndWaitsPastTheRightEdge) {
  StartSaver();
  TFrameList& frames = Banner().FrameList();
  ASSERT_EQ(frames.Count(), 1);
  EXPECT_EQ(Banner().GetCurrentFrame(), "Orvikel");
  // Puts the same banner text on the static label so the sprite's width can be checked against
  // what that label measures.
  Saver().lblStaticFont->SetCaption("Helpdesk 555 0100");
  EXPECT_EQ(Banner().GetWidth(), Saver().lblStaticFont->Width());
  EXPECT_EQ(Banner().GetHeight(), 24);
  EXPECT_EQ(Banner().GetZ(), 2);
  EXPECT_FALSE(Banner().Visible());
  EXPECT_FALSE(Saver().timerHelpdesk->Enabled());
  // Black letters on white, and white is what does not show.
  EXPECT_EQ(frames.TransparentColor(), clWhite);
  TFrame& frame = *frames.Frames(0);
  TBitmap drawn(frame.FrameWidth(), frame.FrameHeight());
  // Red underneath marks what the frame leaves uncovered: transparent white lets the red through,
  // so afterwards every pixel should be either black letters or red.
  drawn.Canvas().Brush().SetColor(clRed);
  drawn.Canvas().FillRect(TRect{0, 0, drawn.Width(), drawn.Height()});
  frame.Draw(drawn.Canvas(), 0, 0, true);
  int black = 0, red = 0;
  for (int32_t y = 0; y < drawn.Height(); ++y) {
    for (int32_t x = 0; x < drawn.Width(); ++x) {
      black += drawn.PixelColor(x, y) == clBlack;
      red += drawn.PixelColor(x, y) == clRed;
    }
  }
  EXPECT_GT(black, 100);
  EXPECT_GT(red, black);
  // No third colour may remain, which rules out white or grey pixels drawn in place of the
  // transparent colour.
  EXPECT_EQ(black + red, drawn.Width() * drawn.Height());
}

TEST_F(SaverBannerTest, CrossesInStepsOfThreeAndHidesAtTheTickAfterItsLastMove) {
  struct Case {
    const char* Name;
    std::string FirstLine;
  };
  const Case cases[] = {
      {"short banner", "Helpdesk 555 0100"},
      {"banner wider than the screen", std::string(60, 'W')},
  };
  for (const Case& c : cases) {
    WriteLiving(c.FirstLine + "\nA rule\n");
    StartSaver();
    const int32_t width = Banner().GetWidth();
    // Only the 60-W line is longer than 20 characters, and it must be wider than the 640-pixel
    // screen for this case to test anything.
    if (c.FirstLine.size() > 20) {
      ASSERT_GT(width, 640);
    }
    StartCrossing();
    EXPECT_EQ(Banner().GetX(), 640) << c.Name;
    EXPECT_EQ(Banner().GetY(), 448) << c.Name;
    EXPECT_TRUE(Saver().timerHelpdesk->Enabled()) << c.Name;

    int moves = 0;
    // Moves are counted only while the banner is still visible after its tick; the tick that hides
    // it adds nothing.
    for (int tick = 0; tick < 2000 && Banner().Visible(); ++tick) {
      int32_t before = Banner().GetX();
      Saver().timerHelpdeskTimer(Saver().timerHelpdesk);
      if (Banner().Visible()) {
        ASSERT_EQ(Banner().GetX(), before - 3) << c.Name;
        ++moves;
      }
      // The start is tried every second while the banner crosses: it must not start again.
      if (tick % 12 == 0) Saver().timerScreensaverTimer(&Saver());
    }
    // Steps of 3 from x 640 until the whole width has passed: a 200-pixel banner makes 840 / 3 + 1
    // = 281 moves, ending at x -203.
    EXPECT_EQ(moves, (640 + width) / 3 + 1) << c.Name;
    EXPECT_FALSE(Banner().Visible()) << c.Name;
    EXPECT_FALSE(Saver().timerHelpdesk->Enabled()) << c.Name;
  }
}

// 30 pixels in 800 ms is 37.5 pixels a second, or 10 steps of 3 pixels.
TEST_F(SaverBannerTest, MovesThirtySevenAndAHalfPixelsASecondOnTheClock) {
  StartSaver();
  int64_t second = 0;
  while (!Banner().Visible() && second < 600) World->RunUntil(++second * 1000);
  ASSERT_TRUE(Banner().Visible());
  EXPECT_EQ(Banner().GetX(), 640);
  World->RunFor(800);
  EXPECT_EQ(Banner().GetX(), 640 - 30);
  // On screen the letters come in from the right at the bottom.
  const TBitmap& picture = Saver().sbBackground->Picture().Bitmap();
  int changed = 0;
  // Compares the window with the background picture in the 30 columns the banner has entered,
  // across its 24 rows.
  for (int32_t y = 448; y < 448 + 24; ++y)
    for (int32_t x = 610; x < 640; ++x) changed += World->WindowPixel(Saver(), x, y) != picture.PixelColor(x, y);
  EXPECT_GT(changed, 20);
}

TEST_F(SaverBannerTest, TheRuleLinesFileOrItsFallBack) {
  struct Case {
    const char* Name;
    const char* File;  // nullptr: no file
    std::string Banner;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"banner and lines", "Call 123\nOne\n\nThree", "Call 123", {"One", "", "Three"}},
      {"banner only", "Call 123\n", "Call 123", {}},
      {"no file", nullptr, "Living rules not found    Reinstall screen saver",
       {"living rules not found!", "Reinstall screen saver"}},
  };
  for (const Case& c : cases) {
    // Without this, the no-file case would read the file written by the case before it.
    std::filesystem::remove(Root / "Living.txt");
    if (c.File != nullptr) WriteLiving(c.File);
    StartSaver();
    EXPECT_EQ(Saver().BannerText, c.Banner) << c.Name;
    std::vector<std::string> lines(Saver().RuleLines->begin(), Saver().RuleLines->end());
    EXPECT_EQ(lines, c.Lines) << c.Name;
    // Without rule lines the board stays empty and the saver runs on.
    World->RunFor(3000);
    EXPECT_FALSE(Ended()) << c.Name;
  }
}

}  // namespace
