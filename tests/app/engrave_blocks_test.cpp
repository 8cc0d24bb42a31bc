// The hammer's walk over a sentence's cover: which blocks it visits, in which order, and
// what a blow leaves behind.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/EngraveBlocks.h"
#include "platform/graphics/Bitmap.h"

namespace {

using Centres = std::vector<std::pair<int32_t, int32_t>>;

std::unique_ptr<TBitmap> Cover(int32_t width, int32_t height, uint8_t fill = 0xFF) {
  auto cover = std::make_unique<TBitmap>(width, height, pf1bit);
  for (int32_t y = 0; y < height; ++y) std::memset(cover->WritableScanLine(y), fill, size_t(width));
  return cover;
}

// The blocks a line's walk swings at, striking each as the hammer does.
Centres Walk(TBitmap& cover) {
  Centres struck;
  int32_t dx = kFirstBlockX;
  int32_t dy = kFirstBlockY;
  while (FindBlockToEngrave(cover, dx, dy)) {
    struck.emplace_back(dx, dy);
    StrikeBlock(cover, dx, dy);
    // The walk's next test of the same block finds it finished.
    EXPECT_TRUE(IsBlockEngraved(cover, dx, dy)) << dx << "," << dy;
    if (struck.size() > 10000) break;
  }
  return struck;
}

TEST(EngraveWalk, VisitsColumnsTopDownFromTheFirstBlock) {
  // 40 pixels high: a column's blocks at 2, 15, 28 and 41, the first column's at 6, 19, 32
  // and 45; 54 lies below. 58 wide: columns at 6, 19, 32 and 45; 58 is not entered.
  auto cover = Cover(58, 40);
  const Centres expected = {
      {6, 6},   {6, 19},  {6, 32},  {6, 45},  {19, 2}, {19, 15}, {19, 28}, {19, 41},
      {32, 2},  {32, 15}, {32, 28}, {32, 41}, {45, 2}, {45, 15}, {45, 28}, {45, 41},
  };
  EXPECT_EQ(Walk(*cover), expected);
}

TEST(EngraveWalk, PassesFinishedBlocksAndEndsAtTheLastColumnInside) {
  struct Case {
    const char* Name;
    int32_t Width;
    std::vector<std::pair<int32_t, int32_t>> WhitePixels;
    Centres Expected;
  };
  const Case cases[] = {
      {"nothing covered", 40, {}, {}},
      {"one pixel in the third column", 40, {{30, 20}}, {{32, 15}}},
      {"a pixel on two blocks' common edge goes with the first", 40, {{12, 12}}, {{6, 6}}},
      {"column centre one inside", 20, {{19, 0}}, {{19, 2}}},
      {"column centre at the width is not visited", 19, {{18, 0}}, {}},
      {"top-row pixels: the first column at centre 6, the next at 2", 30, {{0, 0}, {25, 0}}, {{6, 6}, {19, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto cover = Cover(c.Width, 40, 0x00);
    for (auto [x, y] : c.WhitePixels) cover->WritableScanLine(y)[x] = 0xFF;
    EXPECT_EQ(Walk(*cover), c.Expected);
  }
}

TEST(EngraveWalk, ABlockIsFinishedOnlyWithoutAWhitePixelInside) {
  struct Case {
    int32_t X, Y;  // the one white pixel
    bool Finished;
  };
  // The block centred at 20,20 spans 14..26 both ways.
  const Case cases[] = {
      {14, 14, false}, {26, 26, false}, {20, 20, false}, {13, 20, true},
      {27, 20, true},  {20, 13, true},  {20, 27, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    auto cover = Cover(40, 40, 0x00);
    cover->WritableScanLine(c.Y)[c.X] = 0xFF;
    EXPECT_EQ(IsBlockEngraved(*cover, 20, 20), c.Finished);
  }
  // Outside the cover nothing counts as white, whatever lies near the edge.
  auto cover = Cover(10, 10);
  EXPECT_TRUE(IsBlockEngraved(*cover, -7, 5));
  EXPECT_TRUE(IsBlockEngraved(*cover, 5, 16));
  EXPECT_FALSE(IsBlockEngraved(*cover, -6, -6));
}

TEST(EngraveWalk, AStrikeBlackensItsBlockOnlyAndStopsAtTheEdges) {
  auto cover = Cover(20, 10);
  // The sentence's drawing follows the cover through its change notices.
  std::vector<TRect> changes;
  cover->OnChange = [&](const TRect& area) { changes.push_back(area); };
  StrikeBlock(*cover, 2, 3);      // spans -4..8 and -3..9: cut at the left and top edges
  StrikeBlock(*cover, 100, 100);  // wholly outside: nothing
  EXPECT_EQ(changes, (std::vector<TRect>{{0, 0, 9, 10}}));
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const bool struck = x <= 8 && y <= 9;
      EXPECT_EQ(cover->ScanLine(y)[x], struck ? 0x00 : 0xFF) << x << "," << y;
    }
  }
}

TEST(EngraveWalk, ColourCoversCountOnlyPureWhite) {
  TBitmap cover(30, 30, pf32bit);
  for (int32_t y = 0; y < 30; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(cover.WritableScanLine(y));
    for (int32_t x = 0; x < 30; ++x) row[x] = 0x00FFFFFEu;  // nearly white is uncovered
  }
  EXPECT_TRUE(IsBlockEngraved(cover, 15, 15));
  reinterpret_cast<uint32_t*>(cover.WritableScanLine(15))[15] = PixelWhite;
  EXPECT_FALSE(IsBlockEngraved(cover, 15, 15));
  StrikeBlock(cover, 15, 15);
  EXPECT_TRUE(IsBlockEngraved(cover, 15, 15));
  EXPECT_EQ(cover.PixelColor(15, 15), clBlack);
  EXPECT_EQ(cover.PixelColor(8, 15), TColor(0x00FEFFFF));
}

}  // namespace
