// The still background (marble, titles, red line), the layout it fixes, and the logo.

#include <set>
#include <string>

#include "app/MarbleTiles.h"
#include "platform/graphics/RasterOps.h"
#include "tests/app/SaverTestSupport.h"

namespace {

struct TLayoutCase {
  int32_t Width, Height;
  int32_t TopMargin, RuleTop, BannerX, BannerY, RuleBottom;
};

class SaverSceneTest : public SaverTest {
 protected:
  // What the background must hold: the marble laid for the saver's seed (its own tests are in
  // marble_tiles_test.cpp), and over it, made without the saver's code, the titles in their
  // stated places in the scene's rectangle (the whole screen unless given) with a black
  // shadow one pixel up and left, and the red line.
  std::unique_ptr<TBitmap> ExpectedBackground(int32_t Width, int32_t Height, TRect Scene = {}) {
    if (Scene.IsEmpty()) Scene = {0, 0, Width, Height};
    TfrmScreensaver& saver = Saver();
    TBitmap& marble = saver.imgMarble->Picture().Bitmap();
    auto expected = std::make_unique<TBitmap>();
    expected->Assign(saver.CleanBackground.get());
    TCanvas& canvas = expected->Canvas();
    LayMarbleTiles(canvas, Width, Height, marble, saver.MarbleSeed);

    saver.lblStaticFont->SetCaption("Varden Roll Division Europe");
    const int32_t rightAligned = Scene.Right - 8 - saver.lblStaticFont->Width();
    canvas.Font().Assign(&saver.lblStaticFont->Font());
    canvas.Brush().SetStyle(bsClear);
    auto title = [&](int32_t x, int32_t y, const std::string& text, TColor color) {
      canvas.Font().SetColor(clBlack);
      canvas.TextOut(x - 1, Scene.Top + y - 1, text);
      canvas.Font().SetColor(color);
      canvas.TextOut(x, Scene.Top + y, text);
    };
    title(rightAligned, 42, "Varden Roll Division Europe", clBlue);
    title(Scene.Left + 82, 42, "HALLBROOK", clRed);
    title(Scene.Left + 82, 22, "TOLVAN", clRed);
    for (int32_t x = Scene.Left + 8; x < Scene.Right - 8; ++x) canvas.SetPixels(x, Scene.Top + 71, RGB(215, 0, 0));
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
      // Neither side a multiple of the 192-pixel marble tile.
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

namespace {

struct TMonitorsCase {
  const char* Name;
  std::vector<TRect> Monitors;
  size_t Primary;
  TRect Window, Scene;
  int32_t TopMargin;
};

// The window spans every monitor; logo, titles, red line, rule area and banner lie on the
// primary one, which need not be at the screen's origin nor the tallest; marble fills the rest.
TEST_F(SaverSceneTest, SeveralMonitorsShowTheSceneOnThePrimaryOne) {
  const TMonitorsCase cases[] = {
      {"primary on the right", {{0, 0, 640, 480}, {640, 0, 1440, 600}}, 1, {0, 0, 1440, 600}, {640, 0, 1440, 600}, 32},
      // A 480-line primary keeps its tight margin though the window is taller.
      {"short primary below", {{0, 0, 800, 600}, {100, 600, 740, 1080}}, 1, {0, 0, 800, 1080}, {100, 600, 740, 1080}, 0},
      {"primary at the origin", {{0, 0, 800, 600}, {800, 0, 1440, 480}}, 0, {0, 0, 1440, 600}, {0, 0, 800, 600}, 32},
  };
  for (const TMonitorsCase& c : cases) {
    Monitors = c.Monitors;
    PrimaryMonitor = c.Primary;
    StartSaver();
    const THeadlessBackend::TWindow* window = World->Backend().Window(Saver().Handle());
    ASSERT_NE(window, nullptr) << c.Name;
    EXPECT_EQ(window->Params.ClientBounds, c.Window) << c.Name;
    EXPECT_EQ(TopMargin, c.TopMargin) << c.Name;
    EXPECT_EQ(RuleTop, c.Scene.Top + 71 + c.TopMargin) << c.Name;
    EXPECT_EQ(Saver().spriteLogo->GetX(), c.Scene.Left + 8) << c.Name;
    EXPECT_EQ(Saver().spriteLogo->GetY(), c.Scene.Top + 8) << c.Name;
    EXPECT_EQ(Saver().spriteHelpdesk->GetX(), c.Scene.Right) << c.Name;
    EXPECT_EQ(Saver().spriteHelpdesk->GetY(), c.Scene.Bottom - 32) << c.Name;
    const TBitmap& picture = Saver().sbBackground->Picture().Bitmap();
    EXPECT_EQ(FirstDifference(picture, *ExpectedBackground(c.Window.Right, c.Window.Bottom, c.Scene)), "")
        << c.Name;
  }
}

// The first rule line goes into the primary's first slot, and the banner that crosses it is
// gone once past the primary's left edge rather than the screen's.
TEST_F(SaverSceneTest, RuleLinesAndBannerStayOnTheScene) {
  Monitors = {{0, 0, 640, 480}, {640, 0, 1440, 600}};
  PrimaryMonitor = 1;
  StartSaver();
  int32_t x = 0, y = 0;
  Saver().NextSlotPosition(x, y);
  EXPECT_EQ(x, 640 + kSlotLeft);
  EXPECT_EQ(y, RuleTop + Saver().lblFont->Height() / 2);

  TSprite& banner = *Saver().spriteHelpdesk;
  banner.Show(banner.GetCurrentFrame());
  banner.MoveTo(640 - banner.GetWidth() + 1, banner.GetY());
  Saver().timerHelpdeskTimer(nullptr);
  EXPECT_TRUE(banner.Visible()) << "hidden while still on the primary";
  Saver().timerHelpdeskTimer(nullptr);
  EXPECT_FALSE(banner.Visible()) << "still running over the other monitor";
}

TEST_F(SaverSceneTest, AMonitorRemovedLaysTheSceneOutAgain) {
  Monitors = {{0, 0, 640, 480}, {640, 0, 1440, 600}};
  PrimaryMonitor = 1;
  StartSaver();
  // The primary goes; what is left holds the origin and becomes the primary.
  World->Backend().SetMonitors({{0, 0, 640, 480}}, 0);
  World->DisplayChange();
  World->ProcessMessages();
  const THeadlessBackend::TWindow* window = World->Backend().Window(Saver().Handle());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Params.ClientBounds, (TRect{0, 0, 640, 480}));
  EXPECT_EQ(Saver().spriteLogo->GetX(), 8);
  EXPECT_EQ(Saver().spriteHelpdesk->GetX(), 640);
  EXPECT_EQ(FirstDifference(Saver().sbBackground->Picture().Bitmap(), *ExpectedBackground(640, 480)), "");
  for (TPoint p : {TPoint{300, 42}, TPoint{639, 479}})
    EXPECT_EQ(World->WindowPixel(Saver(), p.X, p.Y), Saver().sbBackground->Picture().Bitmap().PixelColor(p.X, p.Y));
}

}  // namespace
