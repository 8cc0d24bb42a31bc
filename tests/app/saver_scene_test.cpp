// The still background (marble, titles, red line), the layout it fixes, and the logo.

#include <set>
#include <string>

#include "platform/graphics/RasterOps.h"
#include "tests/app/SaverTestSupport.h"

namespace {

struct TLayoutCase {
  int32_t Width, Height;
  int32_t TopMargin, RuleTop, BannerX, BannerY, RuleBottom;
};

class SaverSceneTest : public SaverTest {
 protected:
  // What the background must hold, made without the saver's code: marble repeated every
  // 256 pixels from the top-left corner, the titles in their stated places with a black
  // shadow one pixel up and left, and the red line.
  std::unique_ptr<TBitmap> ExpectedBackground(int32_t Width, int32_t Height) {
    TfrmScreensaver& saver = Saver();
    TBitmap& marble = saver.imgMarble->Picture().Bitmap();
    auto expected = std::make_unique<TBitmap>();
    expected->Assign(saver.CleanBackground.get());
    TCanvas& canvas = expected->Canvas();
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x) canvas.SetPixels(x, y, marble.PixelColor(x % 256, y % 256));

    saver.lblStaticFont->SetCaption("Varden Roll Division Europe");
    const int32_t rightAligned = Width - 8 - saver.lblStaticFont->Width();
    canvas.Font().Assign(&saver.lblStaticFont->Font());
    canvas.Brush().SetStyle(bsClear);
    auto title = [&](int32_t x, int32_t y, const std::string& text, TColor color) {
      canvas.Font().SetColor(clBlack);
      canvas.TextOut(x - 1, y - 1, text);
      canvas.Font().SetColor(color);
      canvas.TextOut(x, y, text);
    };
    title(rightAligned, 42, "Varden Roll Division Europe", clBlue);
    title(82, 42, "HALLBROOK", clRed);
    title(82, 22, "TOLVAN", clRed);
    for (int32_t x = 8; x < Width - 8; ++x) canvas.SetPixels(x, 71, RGB(215, 0, 0));
    return expected;
  }

  // The first pixel where the two differ, or "" when they are equal.
  static std::string FirstDifference(const TBitmap& actual, const TBitmap& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
      return "size " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height());
    for (int32_t y = 0; y < actual.Height(); ++y)
      for (int32_t x = 0; x < actual.Width(); ++x)
        if (actual.PixelColor(x, y) != expected.PixelColor(x, y))
          return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }
};

TEST_F(SaverSceneTest, LayoutFollowsTheScreenSize) {
  // The design fonts give label heights of 24 (titles, banner) and 38 (rule lines).
  const TLayoutCase cases[] = {
      {640, 480, 0, 71, 640, 448, 421},
      {800, 600, 32, 103, 800, 568, 541},
      // Neither side a multiple of the 256-pixel marble tile.
      {700, 520, 32, 103, 700, 488, 461},
  };
  for (const TLayoutCase& c : cases) {
    std::string size = std::to_string(c.Width) + "x" + std::to_string(c.Height);
    StartSaver(c.Width, c.Height);
    ASSERT_EQ(Saver().lblStaticFont->Height(), 24);
    ASSERT_EQ(Saver().lblFont->Height(), 38);
    EXPECT_EQ(TopMargin, c.TopMargin) << size;
    EXPECT_EQ(RuleTop, c.RuleTop) << size;
    EXPECT_EQ(RuleBottom, c.RuleBottom) << size;
    EXPECT_EQ(Saver().spriteHelpdesk->GetX(), c.BannerX) << size;
    EXPECT_EQ(Saver().spriteHelpdesk->GetY(), c.BannerY) << size;
    EXPECT_FALSE(Saver().spriteHelpdesk->Visible()) << size;

    const TBitmap& picture = Saver().sbBackground->Picture().Bitmap();
    EXPECT_EQ(FirstDifference(picture, *ExpectedBackground(c.Width, c.Height)), "") << size;
    EXPECT_EQ(FirstDifference(*Saver().CleanBackground, picture), "") << size;
  }
}

TEST_F(SaverSceneTest, TheScreenShowsTheBackgroundWithTheLogoOnIt) {
  StartSaver();
  const TBitmap& picture = Saver().sbBackground->Picture().Bitmap();
  // Away from the logo the window shows the background as it is.
  for (TPoint p : {TPoint{300, 42}, TPoint{20, 71}, TPoint{639, 479}, TPoint{100, 300}})
    EXPECT_EQ(World->WindowPixel(Saver(), p.X, p.Y), picture.PixelColor(p.X, p.Y)) << p.X << "," << p.Y;
  // The logo covers part of its square at 8,8.
  int covered = 0;
  for (int32_t y = 8; y < 8 + 55; ++y)
    for (int32_t x = 8; x < 8 + 66; ++x) covered += World->WindowPixel(Saver(), x, y) != picture.PixelColor(x, y);
  EXPECT_GT(covered, 66 * 55 / 4);
}

TEST_F(SaverSceneTest, TheLogoTurnsEndlessly) {
  StartSaver();
  TSprite& logo = *Saver().spriteLogo;
  EXPECT_TRUE(logo.Visible());
  EXPECT_EQ(logo.GetX(), 8);
  EXPECT_EQ(logo.GetY(), 8);
  EXPECT_EQ(logo.GetZ(), 2);
  std::set<int32_t> seen;
  int32_t last = logo.FrameIndex();
  int steps = 0;
  for (int64_t t = 25; t <= 12000; t += 25) {
    World->RunUntil(t);
    int32_t now = logo.FrameIndex();
    if (now != last) {
      EXPECT_EQ(now, (last + 1) % 24) << "at " << t;
      ++steps;
    }
    seen.insert(now);
    last = now;
  }
  EXPECT_EQ(seen.size(), 24u);
  // 0.1 s a frame: five turns in twelve seconds, and still going.
  EXPECT_NEAR(steps, 120, 2);
  EXPECT_EQ(logo.CurrentSequenceName(), "3D");
  EXPECT_TRUE(logo.SequenceTimer().Enabled());
}

}  // namespace
