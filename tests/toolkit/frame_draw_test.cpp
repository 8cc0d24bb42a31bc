#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Whatever the strips hold (odd mask bytes, a colour under a transparent mask pixel, changes
// made after an earlier draw) and wherever the canvas clips, a transparent draw leaves every
// pixel, its unused fourth byte too, as the mask copy (SRCAND) followed by the image copy
// (SRCPAINT) leaves it.
TEST_P(DrawFrame, TransparentDrawIsTheMaskCopyThenTheImageCopy) {
  const TRect rect = Frame->FrameRect();
  auto canvasOf = [](int32_t seed) {
    auto target = std::make_unique<TBitmap>(7, 4, pf32bit);
    for (int32_t y = 0; y < 4; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(target->WritableScanLine(y));
      for (int32_t x = 0; x < 7; ++x) row[x] = uint32_t(seed + 7 * y + x) * 0x9E3779B9u;
    }
    return target;
  };
  auto words = [](const TBitmap& bitmap) {
    std::vector<uint32_t> all;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(bitmap.ScanLine(y));
      all.insert(all.end(), row, row + bitmap.Width());
    }
    return all;
  };
  const std::function<void()> changes[] = {
      [] {},
      [&] {
        uint8_t* mask = List.MaskStrip().WritableScanLine(rect.Top);
        mask[rect.Left] = 0x01;      // over red
        mask[rect.Left + 1] = 0x80;  // over a transparent pixel
        List.MaskStrip().Changed({rect.Left, rect.Top, rect.Left + 2, rect.Top + 1});
      },
      [&] { List.ImageStrip().Canvas().SetPixels(rect.Left + 2, rect.Top, clYellow); },
  };
  struct Place {
    int32_t x, y;
    TRect clip;  // empty: none
  } places[] = {{1, 1, {}}, {-1, 2, {}}, {5, -1, {}}, {1, 1, {2, 1, 3, 3}}};
  int step = 0;
  for (const auto& change : changes) {
    change();
    for (const Place& place : places) {
      SCOPED_TRACE("after change " + std::to_string(step) + " at " + std::to_string(place.x) + "," +
                   std::to_string(place.y));
      auto drawn = canvasOf(step), copied = canvasOf(step);
      if (!place.clip.IsEmpty()) {
        drawn->Canvas().SetClipRect(place.clip);
        copied->Canvas().SetClipRect(place.clip);
      }
      Frame->Draw(drawn->Canvas(), place.x, place.y, true);
      BitBlt(copied->Canvas(), place.x, place.y, 3, 2, &List.MaskStrip().Canvas(), rect.Left, rect.Top,
             SRCAND);
      BitBlt(copied->Canvas(), place.x, place.y, 3, 2, &List.ImageStrip().Canvas(), rect.Left, rect.Top,
             SRCPAINT);
      EXPECT_EQ(words(*drawn), words(*copied));
    }
    ++step;
  }
}

// A colour put into the image strip under a transparent pixel after the frame was drawn
// shows ORed onto the canvas, as the image copy ORs it, at the very next draw.
TEST_P(DrawFrame, AColourLaterPutUnderATransparentPixelIsOredOn) {
  const TRect rect = Frame->FrameRect();
  Frame->Draw(Canvas(), 1, 1, true);
  List.ImageStrip().Canvas().SetPixels(rect.Left + 1, rect.Top, clRed);  // under "B"
  auto copied = Picture(Fill(7, 4, 'g'), pf32bit);
  Frame->Draw(Canvas(), 1, 1, true);
  BitBlt(copied->Canvas(), 1, 1, 3, 2, &List.MaskStrip().Canvas(), rect.Left, rect.Top, SRCAND);
  BitBlt(copied->Canvas(), 1, 1, 3, 2, &List.ImageStrip().Canvas(), rect.Left, rect.Top, SRCPAINT);
  EXPECT_EQ(Target->PixelColor(2, 1), copied->PixelColor(2, 1));
  EXPECT_NE(Target->PixelColor(2, 1), clGray);
}

// Opaque runs of every length from 1 to 20 between single transparent pixels, drawn whole
// and cut by the canvas's right edge at every point.
TEST(DrawRuns, EveryRunLengthIsDrawnExactly) {
  std::string row;
  for (size_t length = 1; length <= 20; ++length) row += std::string(length, length % 2 ? 'R' : 'Y') + "B";
  TFrameList list(clBlue);
  TFrame* frame = list.AddFrame("runs", *Picture({row, row}, pf8bit));
  std::string shown = row;
  for (char& c : shown) c = c == 'B' ? 'g' : c;
  for (int32_t width = int32_t(row.size()) + 1; width > 0; width -= 7) {
    auto target = Picture(Fill(width, 3, 'g'), pf32bit);
    frame->Draw(target->Canvas(), 1, 1, true);
    const std::string expected = ("g" + shown).substr(0, size_t(width));
    EXPECT_EQ(Read(*target), (Rows{std::string(size_t(width), 'g'), expected, expected})) << width;
  }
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
