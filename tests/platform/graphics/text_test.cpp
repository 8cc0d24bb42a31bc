// Text: the label heights the screen layout assumes, two-level glyphs and palette colours.

#include <gtest/gtest.h>

#include <set>

#include "graphics_test_util.h"
#include "platform/graphics/Text.h"

using namespace gfxtest;

namespace {

// The tests pass negative heights and expect a 24-pixel line at -20 and a 38-pixel line at -33.
TFont ArialBold(int32_t height) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(height);
  font.SetStyle(fsBold);
  return font;
}

void UseArialBold(TCanvas& canvas, int32_t height) {
  const TFont font = ArialBold(height);
  canvas.Font().Assign(&font);
}

}  // namespace

TEST(Text, DesignLabelHeights) {
  EXPECT_EQ(TextExtentOf(ArialBold(-20), "Varden Roll Division Europe").cy, 24);
  EXPECT_EQ(TextExtentOf(ArialBold(-33), "Att gora ratt fran borjan").cy, 38);
  auto b = MakeBitmap(1, 1, pf32bit);
  UseArialBold(b->Canvas(), -20);
  EXPECT_EQ(b->Canvas().TextHeight("HALLBROOK"), 24);
  // An empty text keeps the full line height but has no width.
  EXPECT_EQ(b->Canvas().TextHeight(""), 24) << "an empty text still has a line's height";
  EXPECT_EQ(b->Canvas().TextWidth(""), 0);
}

TEST(Text, WidthsFollowTheFace) {
  TFont regular = ArialBold(-20);
  regular.SetStyle(0);
  const int32_t boldWidth = TextExtentOf(ArialBold(-20), "HALLBROOK").cx;
  EXPECT_GT(boldWidth, TextExtentOf(regular, "HALLBROOK").cx);
  EXPECT_GT(TextExtentOf(ArialBold(-33), "HALLBROOK").cx, boldWidth);
  // A doubled text must measure exactly twice as wide, so no spacing is expected where the two
  // copies meet.
  EXPECT_EQ(TextExtentOf(ArialBold(-20), "HALLBROOKHALLBROOK").cx, 2 * boldWidth);
  // The design's old interface fonts and unknown names still find a face.
  for (const char* name : {"MS Sans Serif", "System", "No Such Font At All"}) {
    TFont font;
    font.SetName(name);
    // Old and unknown names must still fall back to some face that gives a non-zero width.
    EXPECT_GT(TextExtentOf(font, "Password").cx, 0) << name;
  }
}

TEST(Text, PositiveHeightIsTheCell) {
  TFont font = ArialBold(24);
  // A positive height is taken as the whole cell, give or take one pixel. A size of 15 becomes a
  // height of -20, a ratio of 4 to 3.
  EXPECT_NEAR(TextExtentOf(font, "X").cy, 24, 1);
  TFont sized;
  sized.SetSize(15);
  EXPECT_EQ(sized.Height(), -20);
}

TEST(Text, PaletteTextUsesOnlyTableEntriesAndNoBlends) {
  auto b = std::make_unique<TBitmap>(220, 40, pf8bit);
  // Every entry except 0, 7 and 255 is grey. A blended edge pixel would map to grey or black and
  // show up in the set of used entries.
  std::vector<uint32_t> table(256, 0x808080);
  table[0] = 0x000000;
  table[7] = 0xC80000;  // the nearest entry to pure red
  table[255] = 0xFFFFFF;
  b->SetColorTable(table);
  TCanvas& c = b->Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(b->BoundsRect());
  UseArialBold(c, -33);
  c.Font().SetColor(clRed);
  c.Brush().SetStyle(bsClear);
  c.TextOut(2, 1, "Hallbrook");
  std::set<uint32_t> used;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 220; ++x) used.insert(Raw(*b, x, y));
  // Only red's nearest entry 7 and white 255 may appear: the glyphs are drawn with no blending.
  EXPECT_EQ(used, (std::set<uint32_t>{7, 255}));

  // Into 32 bits the glyphs are two-level as well.
  auto wide = MakeBitmap(220, 40, pf32bit);
  wide->Canvas().Font().Assign(&c.Font());
  wide->Canvas().Brush().SetStyle(bsClear);
  wide->Canvas().TextOut(2, 1, "Hallbrook");
  const std::vector<TColor> all = Colors(*wide);
  std::set<TColor> colours(all.begin(), all.end());
  // In 32 bits, two levels means only pure red and the white background.
  EXPECT_EQ(colours, (std::set<TColor>{clRed, clWhite}));
}

TEST(Text, CellTopIsAtYAndSolidBrushFillsTheCell) {
  auto b = MakeBitmap(200, 60, pf32bit);
  TCanvas& c = b->Canvas();
  UseArialBold(c, -20);
  c.Brush().SetStyle(bsClear);
  c.TextOut(10, 20, "Hj");
  // Rows holding any non-white pixel give the ink's top and bottom.
  int32_t top = 60, bottom = -1;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 200; ++x)
      if (b->PixelColor(x, y) != clWhite) top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_GE(top, 20);
  EXPECT_LE(top, 24) << "capitals start just below the cell top";
  EXPECT_LT(bottom, 20 + 24) << "descenders stay inside the cell";

  // The cell is measured before the solid draw. The yellow fill must cover exactly 0..cx by 0..cy
  // and nothing beyond.
  const TSize cell = c.TextExtent("Hj");
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clYellow);
  c.TextOut(0, 0, "Hj");
  EXPECT_EQ(b->PixelColor(0, 0), clYellow);
  EXPECT_EQ(b->PixelColor(cell.cx - 1, cell.cy - 1), clYellow);
  EXPECT_EQ(b->PixelColor(cell.cx, 0), clWhite);
  EXPECT_EQ(b->PixelColor(0, cell.cy), clWhite);
  EXPECT_EQ(c.PenPos(), (TPoint{cell.cx, 0})) << "the pen waits at the end of the text";
}

TEST(Text, TextRectDrawsOnlyInsideItsRectangle) {
  auto b = MakeBitmap(100, 30, pf32bit);
  TCanvas& c = b->Canvas();
  UseArialBold(c, -20);
  c.Brush().SetStyle(bsClear);
  // The text starts left of the rectangle at x 0, so its first glyphs fall outside it. Every pixel
  // outside columns 10..29 must stay white.
  c.TextRect(Rect(10, 0, 30, 30), 0, 2, "WWWWWWW");
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      if (x < 10 || x >= 30) {
        ASSERT_EQ(b->PixelColor(x, y), clWhite) << x << "," << y;
      }
    }
  // Comparing with a fresh white bitmap shows that something was drawn inside the rectangle.
  EXPECT_NE(Ink(*b), Ink(*MakeBitmap(100, 30, pf32bit)));
}

TEST(Text, NonAsciiAndBadUtf8Draw) {
  TFont font = ArialBold(-20);
  // "ö" as UTF-8 and as a lone Latin-1 byte measure alike: the byte stands for itself.
  EXPECT_EQ(TextExtentOf(font, "g\xC3\xB6r").cx, TextExtentOf(font, "g\xF6r").cx);
  // Bytes that form no valid UTF-8 still measure wider than zero.
  EXPECT_GT(TextExtentOf(font, "\xFF\xFE\x80").cx, 0);
}
