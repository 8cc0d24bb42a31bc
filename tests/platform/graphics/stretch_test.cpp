// Stretched and mirrored copies: nearest pixel, exchanged edges mirror into the same pixels.

#include <gtest/gtest.h>

#include "graphics_test_util.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

// A w x h 8-bit source whose pixel at x, y holds index (x + 16 * y) & 0xFF, so a copied
// pixel tells where it came from.
std::unique_ptr<TBitmap> Numbered(int32_t w, int32_t h) {
  // The index wraps at 256 through the mask. Destination pixels that are never drawn read 255 in
  // the tests below.
  auto b = MakeBitmap(w, h, pf8bit);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) SetRaw(*b, x, y, uint32_t(x + 16 * y) & 0xFF);
  return b;
}

// Raw values of row y from x0 up to but not including x1.
std::vector<uint32_t> Row(const TBitmap& b, int32_t y, int32_t x0, int32_t x1) {
  std::vector<uint32_t> out;
  for (int32_t x = x0; x < x1; ++x) out.push_back(Raw(b, x, y));
  return out;
}

}  // namespace

TEST(Stretch, ScaledSizesCoverExactlyTheDestinationRectangle) {
  struct Case {
    int32_t SourceWidth, SourceHeight, DestWidth, DestHeight;
  };
  // A 66 x 55 frame at half and at one and a half times its size.
  for (Case c : {Case{66, 55, 33, 28}, Case{66, 55, 99, 82}, Case{3, 2, 7, 5}}) {
    // Half of 55 is 27.5 and is expected as 28. 3 x 2 to 7 x 5 has a ratio that is not whole.
    // Counting red pixels equal to the destination area shows the stretch leaves no gap and spills
    // nothing.
    auto src = MakeBitmap(c.SourceWidth, c.SourceHeight, pf32bit);
    src->Canvas().Brush().SetColor(clRed);
    src->Canvas().FillRect(src->BoundsRect());
    auto dst = MakeBitmap(120, 100, pf32bit);
    StretchBlt(dst->Canvas(), 5, 6, c.DestWidth, c.DestHeight, &src->Canvas(), 0, 0,
               c.SourceWidth, c.SourceHeight, SRCCOPY);
    int32_t red = 0;
    for (TColor color : Colors(*dst)) red += color == clRed;
    EXPECT_EQ(red, c.DestWidth * c.DestHeight) << c.DestWidth << "x" << c.DestHeight;
    EXPECT_EQ(dst->PixelColor(5, 6), clRed);
    EXPECT_EQ(dst->PixelColor(5 + c.DestWidth - 1, 6 + c.DestHeight - 1), clRed);
    // The pixels just past the right and bottom edges must keep the white background.
    EXPECT_EQ(dst->PixelColor(5 + c.DestWidth, 6), clWhite);
    EXPECT_EQ(dst->PixelColor(5, 6 + c.DestHeight), clWhite);
  }
}

TEST(Stretch, NearestPixelPicksTheSourcePixelUnderEachCentre) {
  auto src = Numbered(4, 1);
  auto dst = MakeBitmap(8, 2, pf8bit);
  // Doubling: destination pixel x takes the source pixel under its centre, (x + 0.5) / 2, so 0, 0,
  // 1, 1 and so on.
  StretchBlt(dst->Canvas(), 0, 0, 8, 1, &src->Canvas(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(Row(*dst, 0, 0, 8), (std::vector<uint32_t>{0, 0, 1, 1, 2, 2, 3, 3}));
  // Halving: the centres 0.5 and 1.5 land on source (0.5) * 2 = 1 and (1.5) * 2 = 3.
  StretchBlt(dst->Canvas(), 0, 1, 2, 1, &src->Canvas(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(Row(*dst, 1, 0, 2), (std::vector<uint32_t>{1, 3}));
}

TEST(Stretch, ExchangedEdgesMirrorIntoTheSamePixels) {
  auto src = Numbered(3, 2);
  struct Case {
    const char* Name;
    TRect Dest;
    std::vector<uint32_t> Row0, Row1;
  };
  // A rectangle with left greater than right, such as Rect(4, 0, 1, 2), still covers columns 1..3,
  // drawn in reverse.
  const std::vector<Case> cases = {
      {"plain", Rect(1, 0, 4, 2), {0, 1, 2}, {16, 17, 18}},
      {"mirrored left-right", Rect(4, 0, 1, 2), {2, 1, 0}, {18, 17, 16}},
      {"mirrored top-bottom", Rect(1, 2, 4, 0), {16, 17, 18}, {0, 1, 2}},
      {"mirrored both ways", Rect(4, 2, 1, 0), {18, 17, 16}, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    auto dst = MakeBitmap(5, 2, pf8bit);
    dst->Canvas().CopyRect(c.Dest, src->Canvas(), src->BoundsRect());
    EXPECT_EQ(Row(*dst, 0, 1, 4), c.Row0) << c.Name;
    EXPECT_EQ(Row(*dst, 1, 1, 4), c.Row1) << c.Name;
    // Columns 0 and 4 show that exchanged edges do not shift the mirrored pixels by one.
    EXPECT_EQ(Raw(*dst, 0, 0), 255u) << c.Name << ": nothing left of the rectangle";
    EXPECT_EQ(Raw(*dst, 4, 0), 255u) << c.Name << ": nothing right of the rectangle";
  }
  // A negative source width mirrors too; negative on both sides cancels out.
  auto dst = MakeBitmap(3, 1, pf8bit);
  // Source x 3 with width -3 covers source columns 0..2, read from the right.
  StretchBlt(dst->Canvas(), 0, 0, 3, 1, &src->Canvas(), 3, 0, -3, 1, SRCCOPY);
  EXPECT_EQ(Row(*dst, 0, 0, 3), (std::vector<uint32_t>{2, 1, 0}));
  StretchBlt(dst->Canvas(), 3, 0, -3, 1, &src->Canvas(), 3, 0, -3, 1, SRCCOPY);
  EXPECT_EQ(Row(*dst, 0, 0, 3), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(Stretch, ClippingKeepsTheMappingOfTheWholeRectangle) {
  auto src = Numbered(4, 1);
  auto dst = MakeBitmap(8, 1, pf8bit);
  dst->Canvas().SetClipRect(Rect(3, 0, 6, 1));
  // The whole 8 columns are mirrored, but only 3..5 are drawn. Column x reads source (7 - x + 0.5)
  // / 2, so 3 reads 2, 4 reads 1 and 5 reads 1, as if no clip were set.
  StretchBlt(dst->Canvas(), 8, 0, -8, 1, &src->Canvas(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(Row(*dst, 0, 0, 8), (std::vector<uint32_t>{255, 255, 255, 2, 1, 1, 255, 255}));
}

TEST(Stretch, SourcePixelsOutsideTheSourceAreNotDrawn) {
  auto src = Numbered(3, 1);
  auto dst = MakeBitmap(6, 1, pf8bit);
  // Destination columns 0 and 1 would read source -2 and -1, and column 5 would read source 3. All
  // of them lie outside the 3-wide source, so they keep 255.
  BitBlt(dst->Canvas(), 0, 0, 6, 1, &src->Canvas(), -2, 0, SRCCOPY);
  EXPECT_EQ(Row(*dst, 0, 0, 6), (std::vector<uint32_t>{255, 255, 0, 1, 2, 255}));
  // Only destination columns 0 and 1 read source pixels that exist (1 and 2). Columns 2..5 would
  // read 3..6 and keep the values the BitBlt left.
  StretchBlt(dst->Canvas(), 0, 0, 6, 1, &src->Canvas(), 1, 0, 6, 1, SRCCOPY);
  EXPECT_EQ(Row(*dst, 0, 0, 6), (std::vector<uint32_t>{1, 2, 0, 1, 2, 255}));
}
