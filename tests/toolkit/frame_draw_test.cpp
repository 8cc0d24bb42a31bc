#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "toolkit/Sprframe.h"
#include "tests/toolkit/ToolkitTestSupport.h"

namespace {

using namespace toolkit_test;
using Rows = std::vector<std::string>;

// A 3 x 2 frame whose blue pixels are transparent, drawn onto a grey 7 x 4 canvas.
class DrawFrame : public ::testing::TestWithParam<TPixelFormat> {
 protected:
  DrawFrame() : Target(Picture(Fill(7, 4, 'g'), pf32bit)) {
    List.AddFrame("pad", *Picture({"W"}, GetParam()));  // so the frame does not start at 0
    Frame = List.AddFrame("F", *Picture({"RBG",  //
                                         "YRB"},
                                        GetParam()));
  }
  TCanvas& Canvas() { return Target->Canvas(); }

  TFrameList List{clBlue};
  TFrame* Frame;
  std::unique_ptr<TBitmap> Target;
};

TEST_P(DrawFrame, PlainDrawShowsTransparentPixelsBlack) {
  Frame->Draw(Canvas(), 1, 1, false);
  EXPECT_EQ(Read(*Target), (Rows{"ggggggg",  //
                                 "gR.Gggg",
                                 "gYR.ggg",
                                 "ggggggg"}));
  EXPECT_EQ(Canvas().CopyMode(), SRCCOPY);
}

TEST_P(DrawFrame, TransparentDrawKeepsTheBackgroundWhateverTheCanvasColours) {
  Canvas().SetBkColor(clRed);
  Canvas().SetTextColor(clLime);
  Frame->Draw(Canvas(), 1, 1, true);
  EXPECT_EQ(Read(*Target), (Rows{"ggggggg",  //
                                 "gRgGggg",
                                 "gYRgggg",
                                 "ggggggg"}));
  EXPECT_EQ(Canvas().BkColor(), clRed);
  EXPECT_EQ(Canvas().TextColor(), clLime);
  EXPECT_EQ(Canvas().CopyMode(), SRCPAINT) << "the last copy mode used stays";
}

TEST_P(DrawFrame, MirroredDrawsCoverTheSamePixels) {
  struct Case {
    bool mirrorX, mirrorY;
    Rows expected;
  } cases[] = {
      {true, false, {"ggggggg", "gGgRggg", "ggRYggg", "ggggggg"}},
      {false, true, {"ggggggg", "gYRgggg", "gRgGggg", "ggggggg"}},
      {true, true, {"ggggggg", "ggRYggg", "gGgRggg", "ggggggg"}},
  };
  for (const Case& c : cases) {
    Canvas().SetCopyMode(SRCCOPY);
    Canvas().Brush().SetColor(clGray);
    Canvas().FillRect(Target->BoundsRect());
    Frame->DrawEx(Canvas(), 1, 1, c.mirrorX, c.mirrorY, true, 1.0);
    EXPECT_EQ(Read(*Target), c.expected) << c.mirrorX << c.mirrorY;
  }
}

TEST_P(DrawFrame, OffCanvasPositionsAreClipped) {
  Frame->Draw(Canvas(), -2, 3, false);
  Frame->Draw(Canvas(), 6, -1, true);
  EXPECT_EQ(Read(*Target), (Rows{"ggggggY",  //
                                 "ggggggg",
                                 "ggggggg",
                                 "Ggggggg"}));
}

INSTANTIATE_TEST_SUITE_P(StripFormats, DrawFrame, ::testing::Values(pf24bit, pf8bit, pf32bit));

// The scaled size rounds halves to the even neighbour: 1.5 x 55 = 82.5 draws 82 rows, and
// 0.5 x 55 = 27.5 draws 28.
TEST(DrawScaled, SizesRoundHalvesToEven) {
  struct Case {
    double scale;
    int32_t width, height;
  } cases[] = {{1.5, 99, 82}, {0.5, 33, 28}, {1.0, 66, 55}, {2.0, 132, 110}};
  TFrameList list;
  TFrame* frame = list.AddFrame("01", *Picture(Fill(66, 55, 'R')));
  for (const Case& c : cases) {
    auto target = Picture(Fill(200, 200, 'W'), pf32bit);
    frame->DrawEx(target->Canvas(), 10, 20, false, false, false, c.scale);
    TRect drawn{1000, 1000, -1, -1};
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 200; ++x) {
        if (target->PixelColor(x, y) != clRed) continue;
        drawn = {std::min(drawn.Left, x), std::min(drawn.Top, y), std::max(drawn.Right, x + 1),
                 std::max(drawn.Bottom, y + 1)};
      }
    }
    EXPECT_EQ(drawn, Bounds(10, 20, c.width, c.height)) << c.scale;
  }
}

TEST(DrawScaled, MirroredAndHalvedStillMapsEveryEdge) {
  TFrameList list(clBlue);
  TFrame* frame = list.AddFrame("F", *Picture({"RRGG",  //
                                               "RRGG",
                                               "BBYY",
                                               "BBYY"}));
  auto target = Picture(Fill(4, 4, 'g'), pf32bit);
  frame->DrawEx(target->Canvas(), 1, 1, true, false, true, 0.5);
  EXPECT_EQ(Read(*target), (Rows{"gggg",  //
                                 "gGRg",
                                 "gYgg",
                                 "gggg"}));
}

}  // namespace
