// Lines leave their end point undrawn, so joined segments draw each point once.

#include <gtest/gtest.h>

#include "graphics_test_util.h"

using namespace gfxtest;

TEST(Lines, EndPointIsNotDrawn) {
  struct Case {
    const char* Name;
    TPoint From, To;
    std::vector<std::string> Expected;
  };
  // Each case is sized from its picture. The "shallow" line from (0,0) to (6,2) marks six pixels
  // over three rows and leaves (6,2) blank. The "zero length" case marks nothing at all.
  const std::vector<Case> cases = {
      {"rightwards", {0, 1}, {4, 1}, {".....", "####.", "....."}},
      {"leftwards", {4, 1}, {0, 1}, {".....", ".####", "....."}},
      {"downwards", {2, 0}, {2, 3}, {"..#..", "..#..", "..#..", "....."}},
      {"diagonal", {0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
      {"shallow", {0, 0}, {6, 2}, {"##.....", "..###..", ".....#."}},
      {"zero length", {2, 1}, {2, 1}, {".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    // Width comes from the first expected row's length and height from the number of rows, so
    // every row of a case must be the same length.
    const int32_t w = int32_t(c.Expected[0].size()), h = int32_t(c.Expected.size());
    auto b = MakeBitmap(w, h, pf32bit);
    b->Canvas().MoveTo(c.From.X, c.From.Y);
    b->Canvas().LineTo(c.To.X, c.To.Y);
    EXPECT_EQ(Ink(*b), c.Expected) << c.Name;
    // The pen ends on To even though that pixel itself stays blank.
    EXPECT_EQ(b->Canvas().PenPos(), c.To) << c.Name;
  }
}

TEST(Lines, PenColourAndStyle) {
  auto b = MakeBitmap(5, 1, pf32bit);
  TCanvas& c = b->Canvas();
  c.Pen().SetColor(RGB(215, 0, 0));
  c.MoveTo(0, 0);
  // The end point x=5 is already off the 5-wide bitmap, so x=4 is the last pixel drawn and is the
  // one checked next.
  c.LineTo(5, 0);
  EXPECT_EQ(b->PixelColor(4, 0), RGB(215, 0, 0));
  c.Pen().SetColor(clBlue);
  // A clear pen with a new colour over the same row must leave every pixel red, not blue.
  c.Pen().SetStyle(psClear);
  c.MoveTo(0, 0);
  c.LineTo(5, 0);
  EXPECT_EQ(b->PixelColor(0, 0), RGB(215, 0, 0)) << "a clear pen draws nothing";
}

TEST(Lines, PolylineJoinsSegmentsAndKeepsThePenPosition) {
  auto b = MakeBitmap(5, 4, pf32bit);
  b->Canvas().MoveTo(4, 3);
  // The polyline starts at its own first point, not at the pen position (4,3). Its last point
  // (4,3) is left blank like any line end, so the right column stops at row 2.
  b->Canvas().Polyline({{0, 0}, {4, 0}, {4, 3}});
  EXPECT_EQ(Ink(*b), (std::vector<std::string>{"#####", "....#", "....#", "....."}));
  EXPECT_EQ(b->Canvas().PenPos(), (TPoint{4, 3}));
}

TEST(Lines, RectangleOutlinesWithPenAndFillsWithBrush) {
  auto b = MakeBitmap(6, 5, pf32bit);
  TCanvas& c = b->Canvas();
  c.Brush().SetColor(clRed);
  // Right and bottom are exclusive, so the outline covers x 1..4 and y 1..4 with the default black
  // pen, and the brush fills x 2..3, y 2..3.
  c.Rectangle(1, 1, 5, 5);
  EXPECT_EQ(b->PixelColor(1, 1), clBlack);
  EXPECT_EQ(b->PixelColor(4, 4), clBlack);
  EXPECT_EQ(b->PixelColor(2, 2), clRed);
  EXPECT_EQ(b->PixelColor(5, 4), clWhite) << "right edge exclusive";
  c.Brush().SetColor(clBlue);
  // FrameRect outlines with the brush colour, not the pen, and does not touch the red fill inside.
  c.FrameRect(Rect(0, 0, 6, 5));
  EXPECT_EQ(Ink(*b)[0], "######");
  EXPECT_EQ(b->PixelColor(5, 2), clBlue);
  EXPECT_EQ(b->PixelColor(2, 2), clRed) << "FrameRect leaves the inside";
}
