#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;
using Rows = std::vector<std::string>;

TThreeD Settings(int32_t xDis, int32_t yDis, int32_t zDis, int32_t diaF) {
  TThreeD t;
  t.SetEnabled(true);
  t.SetXDis(xDis);
  t.SetYDis(yDis);
  t.SetZDis(zDis);
  t.SetDiaF(diaF);
  return t;
}

TEST(ThreeDProject, MapsPointsWithTruncatingDivision) {
  struct Case {
    const char* what;
    int32_t xDis, yDis, zDis, diaF;
    int32_t x, y, z;
    int32_t px, py;
    double scale;
  } cases[] = {
      {"worked example, near", 320, 240, 100, 100, 420, 240, 0, 420, 240, 1.0},
      {"worked example, middle", 320, 240, 100, 100, 420, 240, 100, 370, 240, 0.5},
      {"worked example, far", 320, 240, 100, 100, 420, 240, 300, 345, 240, 0.25},
      // -20 x 100 = -2000, and -2000 div 300 is -6, not -7.
      {"left of and above the fixed point", 0, 0, 300, 100, -20, -20, 0, -6, -6, 1.0 / 3},
      {"right of and below", 0, 0, 300, 100, 20, 20, 0, 6, 6, 1.0 / 3},
      {"product formed before dividing", 10, 10, 3, 2, 11, 9, 0, 10, 10, 2.0 / 3},
      {"negative depth offset", 0, 0, -10, 5, 30, 0, 5, -30, 0, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TThreeD t = Settings(c.xDis, c.yDis, c.zDis, c.diaF);
    int32_t px = 0, py = 0;
    double scale = 0;
    EXPECT_TRUE(t.Project(c.x, c.y, c.z, px, py, scale));
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
    EXPECT_DOUBLE_EQ(scale, c.scale);
  }
}

TEST(ThreeDProject, ZeroDenominatorAndOutOfRangeProductsAreSafe) {
  int32_t px = 1, py = 1;
  double scale = 1;
  EXPECT_FALSE(Settings(7, 8, -5, 100).Project(50, 50, 5, px, py, scale));
  EXPECT_EQ(px, 7);
  EXPECT_EQ(py, 8);
  EXPECT_EQ(scale, 0.0);
  EXPECT_TRUE(Settings(7, 8, -5, 100).ProjectRect(50, 50, 10, 10, 5).IsEmpty());

  // Products far beyond 32 bits are held far off the box on their own side, not wrapped.
  const TThreeD wild = Settings(INT_MIN, INT_MAX, 1, INT_MIN);
  EXPECT_TRUE(wild.Project(INT_MAX, INT_MIN, 0, px, py, scale));
  EXPECT_LT(px, -100000);
  EXPECT_GT(py, 100000);
  const TRect r = wild.ProjectRect(INT_MAX, INT_MIN, 30000, 30000, 0);
  EXPECT_TRUE(r.IsEmpty()) << "negative scale";
  const TRect huge = Settings(0, 0, 1, INT_MAX).ProjectRect(30000, 30000, 30000, 30000, 0);
  EXPECT_GT(huge.Right, huge.Left);
  EXPECT_GT(huge.Bottom, huge.Top);
}

TEST(ThreeDProject, SizesRoundHalfToEven) {
  struct Case {
    int32_t z, width, height;
    int32_t drawnWidth, drawnHeight;
  } cases[] = {
      {0, 30, 20, 30, 20},
      {100, 30, 20, 15, 10},
      {300, 30, 20, 8, 5},  // 7.5 rounds to 8
      {100, 5, 7, 2, 4},    // 2.5 rounds to 2, 3.5 to 4
  };
  const TThreeD t = Settings(320, 240, 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE("z " + std::to_string(c.z) + ", " + std::to_string(c.width) + " x " + std::to_string(c.height));
    const TRect r = t.ProjectRect(420, 240, c.width, c.height, c.z);
    EXPECT_EQ(r.Width(), c.drawnWidth);
    EXPECT_EQ(r.Height(), c.drawnHeight);
  }
}

class ProjectionTest : public SpriteScene {
 protected:
  void Project(int32_t xDis, int32_t yDis, int32_t zDis, int32_t diaF) {
    const TThreeD settings = Settings(xDis, yDis, zDis, diaF);
    Box->ThreeD().Assign(&settings);
  }
  TSprite* Shown(const std::string& name, const Rows& rows, int32_t x, int32_t y, int32_t z) {
    TSprite* s = NewSprite(name, rows);
    s->AssignZ(z);
    s->MoveTo(x, y);
    s->Show(name);
    return s;
  }
  void FillForm(TColor colour) {
    Form->Canvas().Brush().SetColor(colour);
    Form->Canvas().FillRect({0, 0, 100, 60});
  }
  // The smallest rectangle of box coordinates holding every pixel of colour c.
  TRect Extent(char c) {
    const Rows rows = Screen({0, 0, 80, 50});
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int32_t y = 0; y < int32_t(rows.size()); ++y) {
      for (int32_t x = 0; x < int32_t(rows[size_t(y)].size()); ++x) {
        if (rows[size_t(y)][size_t(x)] != c) continue;
        r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
      }
    }
    return r;
  }
};

// The worked example scaled into the small box: fixed point (32, 24), a 30 x 20 frame at
// (42, 24) shown at depths 0, 100 and 300.
TEST_F(ProjectionTest, SpritesAreDrawnAtTheirProjectedPlaceAndSize) {
  struct Case {
    int32_t z;
    TRect shown;
  } cases[] = {
      {0, {42, 24, 72, 44}},
      {100, {37, 24, 52, 34}},
      {300, {34, 24, 42, 29}},  // 7.5 x 5 rounds to 8 x 5
      {100, {37, 24, 52, 34}},  // and back: the larger image is erased
  };
  Project(32, 24, 100, 100);
  TSprite* s = Shown("R", Fill(30, 20, 'R'), 42, 24, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE("z " + std::to_string(c.z));
    s->SetZ(c.z);
    EXPECT_EQ(Extent('R'), c.shown) << "partial redraws";
    Box->Paint();
    EXPECT_EQ(Extent('R'), c.shown) << "full repaint";
  }
}

// Projection that maps everything onto itself must not change a single pixel.
TEST_F(ProjectionTest, IdentityProjectionGivesTheSamePixelsAsNone) {
  auto run = [this](bool enabled) {
    Project(0, 0, 0, 1);
    Box->ThreeD().SetEnabled(enabled);
    std::vector<Rows> screens;
    TSprite* a = Shown("A", {"RRR.", "R..R", "RRRR"}, 5, 5, 1);
    TSprite* b = Shown("B", {"GG", "GG", "G."}, 7, 6, 1);
    screens.push_back(Screen({0, 0, 80, 50}));
    for (int i = 0; i < 4; ++i) {
      a->MoveBy(1, 1);
      screens.push_back(Screen({0, 0, 80, 50}));
    }
    b->MoveTo(60, 40);
    screens.push_back(Screen({0, 0, 80, 50}));
    Box->Paint();
    screens.push_back(Screen({0, 0, 80, 50}));
    delete a;
    delete b;
    Box->Paint();
    return screens;
  };
  const std::vector<Rows> plain = run(false);
  EXPECT_EQ(run(true), plain);
}

TEST_F(ProjectionTest, NoProjectionRedrawsExactlyTheGivenAreaWithSpritesProjected) {
  Project(0, 0, 0, 10);  // depth 20: half size, half way to the origin
  Shown("R", Fill(10, 8, 'R'), 40, 20, 20);
  FillForm(clBlue);
  Box->RedrawArea({15, 5, 35, 25}, NoProjection);

  Rows expected = Fill(80, 50, 'B');
  for (int y = 5; y < 25; ++y) expected[size_t(y)].replace(15, 20, std::string(20, 'g'));
  for (int y = 10; y < 14; ++y) expected[size_t(y)].replace(20, 5, std::string(5, 'R'));
  EXPECT_EQ(Screen({0, 0, 80, 50}), expected);
}

TEST_F(ProjectionTest, AChangedFixedPointShowsOnlyAtTheNextRedraw) {
  Project(0, 0, 0, 10);
  Shown("R", Fill(4, 4, 'R'), 40, 20, 20);
  ASSERT_EQ(Extent('R'), (TRect{20, 10, 22, 12}));
  Box->ThreeD().SetXDis(20);  // x 40 now lands at 20 + 20 / 2
  EXPECT_EQ(Extent('R'), (TRect{20, 10, 22, 12}));
  Box->Paint();
  EXPECT_EQ(Extent('R'), (TRect{30, 10, 32, 12}));
}

TEST_F(ProjectionTest, SpritesAreDrawnInDescendingDepth) {
  std::vector<std::string> log;
  auto logged = [&](const std::string& name, char colour, int32_t z) {
    auto* s = NewSprite<TLoggingSprite>(name, Fill(6, 6, colour), log);
    s->AssignZ(z);
    s->MoveTo(40, 25);
    s->Show(name);
    return s;
  };
  Project(40, 25, 10, 12);  // the sprites stand on the fixed point and grow as they come near
  logged("A", 'R', 5);
  logged("B", 'G', 5);
  logged("C", 'Y', 1);
  logged("D", 'B', 9);

  log.clear();
  Box->Paint();
  EXPECT_EQ(log, (std::vector<std::string>{"D", "A", "B", "C"}));
  EXPECT_EQ(Screen({40, 25, 41, 26}), Rows{"Y"});
  log.clear();
  Box->RedrawArea({0, 0, 80, 50}, NoProjection);
  EXPECT_EQ(log, (std::vector<std::string>{"D", "A", "B", "C"}));
  EXPECT_EQ(Screen({40, 25, 41, 26}), Rows{"Y"});
}

// A sprite that moves at one depth is redrawn through one area around its old and new
// places. Projected, that area is truncated and rounded differently from each image, and
// must still cover all of the old one: no column or row may stay behind.
TEST_F(ProjectionTest, MovingAtOneDepthLeavesNothingBehind) {
  Project(40, 25, 32, 32);
  for (int32_t z : {3, 5, 13, 21}) {
    for (int32_t step : {-5, -3, -1, 1, 2, 4}) {
      SCOPED_TRACE("z " + std::to_string(z) + " step " + std::to_string(step));
      TSprite* s = Shown("R", Fill(7, 5, 'R'), step < 0 ? 70 : 2, 12, z);
      for (int i = 0; i < 12; ++i) {
        s->MoveBy(step, 1);
        const TRect shown = Box->ThreeD().ProjectRect(s->GetX(), s->GetY(), 7, 5, z);
        ASSERT_EQ(Extent('R'), shown) << "after move " << i;
      }
      delete s;
      Box->Paint();
    }
  }
}

// ZDis + Z = 0 has no image and a negative scale is not shown; neither stops the others.
TEST_F(ProjectionTest, DepthsWithoutAnImageAreSkipped) {
  Project(0, 0, -3, 4);
  TSprite* atZero = Shown("R", Fill(4, 4, 'R'), 10, 10, 3);
  TSprite* behind = Shown("G", Fill(4, 4, 'G'), 20, 10, 0);
  Shown("Y", Fill(4, 4, 'Y'), 30, 10, 7);  // scale 1
  atZero->MoveBy(1, 0);
  behind->MoveBy(1, 0);
  atZero->SetZ(4);  // from no image to a 16 x 16 one at 44, 40
  atZero->SetZ(3);
  Box->RedrawArea({0, 0, 80, 50}, 3);
  Box->Paint();
  const Rows screen = Screen({0, 0, 80, 50});
  for (const std::string& row : screen) {
    EXPECT_EQ(row.find_first_of("RG"), std::string::npos) << row;
  }
  EXPECT_EQ(Extent('Y'), (TRect{30, 10, 34, 14}));
}

}  // namespace
