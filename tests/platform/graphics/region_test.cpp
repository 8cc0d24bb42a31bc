// The damage region: disjoint rectangles that cover everything added, joined only where the
// join costs no extra pixels beyond the overlap, and never more than the cap.

#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using TPixelSet = std::set<std::pair<int32_t, int32_t>>;

TPixelSet PixelsOf(const std::vector<TRect>& rects) {
  TPixelSet pixels;
  for (const TRect& r : rects)
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) pixels.insert({x, y});
  return pixels;
}

// What every region must hold to: no empty and no overlapping rectangles, every pixel
// added covered, the count exact, the cap kept.
void ExpectSound(const TRegion& region, const std::vector<TRect>& added, const char* name) {
  const std::vector<TRect>& rects = region.Rects();
  EXPECT_LE(rects.size(), TRegion::kMaxRects) << name;
  uint64_t sum = 0;
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_FALSE(rects[i].IsEmpty()) << name;
    sum += uint64_t(rects[i].Width()) * uint64_t(rects[i].Height());
    for (size_t j = i + 1; j < rects.size(); ++j) {
      TRect common;
      EXPECT_FALSE(IntersectRect(common, rects[i], rects[j])) << name << ": rectangles " << i << " and " << j;
    }
  }
  EXPECT_EQ(region.PixelCount(), sum) << name;
  const TPixelSet covered = PixelsOf(rects);
  const TPixelSet wanted = PixelsOf(added);
  EXPECT_TRUE(std::includes(covered.begin(), covered.end(), wanted.begin(), wanted.end())) << name;
  EXPECT_GE(region.PixelCount(), wanted.size()) << name;
}

TEST(RegionTest, JoinsWhereTheBoxCostsNoMoreThanTheTwoAndCutsTheRest) {
  struct {
    const char* Name;
    std::vector<TRect> Added;
    size_t Rects;
    uint64_t Pixels;
  } const cases[] = {
      {"a sprite's old and new place, level", {{10, 10, 74, 74}, {13, 10, 77, 74}}, 1, 67 * 64},
      {"a sprite's old and new place, diagonal", {{10, 10, 74, 74}, {13, 13, 77, 77}}, 1, 67 * 67},
      {"far apart", {{0, 0, 10, 10}, {100, 100, 110, 110}}, 2, 200},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 1, 200},
      {"touching at a corner only", {{0, 0, 10, 10}, {10, 10, 20, 20}}, 2, 200},
      {"small inside large", {{0, 0, 10, 10}, {5, 5, 6, 6}}, 1, 100},
      {"large over small", {{5, 5, 6, 6}, {0, 0, 10, 10}}, 1, 100},
      {"the same twice", {{3, 3, 9, 9}, {3, 3, 9, 9}}, 1, 36},
      // Joining would add 162 pixels for an overlap of 1: the second is cut instead.
      {"corners overlapping a little", {{0, 0, 10, 10}, {9, 9, 19, 19}}, 3, 199},
      {"a cross", {{0, 10, 30, 20}, {10, 0, 20, 30}}, 3, 500},
      {"a join that makes the next one pay", {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, 1, 300},
      {"a new rectangle across two held ones", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 5, 25, 40}}, 4, 200 + 700 - 50},
      {"empty rectangles add nothing", {{0, 0, 0, 10}, {3, 3, 4, 4}, {5, 5, 5, 5}, {9, 9, 2, 2}}, 1, 1},
  };
  for (const auto& c : cases) {
    TRegion region;
    for (const TRect& r : c.Added) region.Add(r);
    ExpectSound(region, c.Added, c.Name);
    EXPECT_EQ(region.Rects().size(), c.Rects) << c.Name;
    EXPECT_EQ(region.PixelCount(), c.Pixels) << c.Name;
  }
}

TEST(RegionTest, PastTheCapJoinsTheClosestRectanglesFirst) {
  // Two rows of single pixels: those within a row are 2 apart, the rows 50 apart. Coarsening
  // joins within a row long before it spans the gap between the rows.
  std::vector<TRect> added;
  for (int32_t i = 0; i < 20; ++i) {
    added.push_back({i * 3, 0, i * 3 + 1, 1});
    added.push_back({i * 3, 50, i * 3 + 1, 51});
  }
  TRegion region;
  for (const TRect& r : added) region.Add(r);
  ExpectSound(region, added, "two rows");
  EXPECT_EQ(region.Rects().size(), TRegion::kMaxRects);
  for (const TRect& r : region.Rects()) EXPECT_TRUE(r.Bottom <= 1 || r.Top >= 50) << r.Top << ".." << r.Bottom;
}

TEST(RegionTest, StaysSoundUnderManyRandomAdditions) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int32_t> place(0, 60), size(0, 14);
  for (int round = 0; round < 200; ++round) {
    std::vector<TRect> added;
    TRegion region;
    for (int i = 0; i < 45; ++i) {
      const int32_t x = place(random), y = place(random);
      added.push_back(Bounds(x, y, size(random), size(random)));
      region.Add(added.back());
    }
    ExpectSound(region, added, "random");
    if (HasFailure()) return;
  }
}

TEST(RegionTest, ClipAndClear) {
  TRegion region;
  region.Add({-10, -10, 5, 5});
  region.Add({50, 50, 60, 60});
  region.Add({8, 8, 30, 12});
  region.Clip({0, 0, 20, 20});
  EXPECT_EQ(region.PixelCount(), 25u + 12 * 4);
  EXPECT_EQ(region.Bounds(), (TRect{0, 0, 20, 12}));
  for (const TRect& r : region.Rects()) {
    TRect inside;
    EXPECT_TRUE(IntersectRect(inside, r, {0, 0, 20, 20}) && inside == r);
  }
  region.Clip({100, 100, 200, 200});
  EXPECT_TRUE(region.Empty());
  region.Add({1, 1, 2, 2});
  region.Clear();
  EXPECT_TRUE(region.Empty());
  EXPECT_EQ(region.PixelCount(), 0u);
  EXPECT_TRUE(region.Bounds().IsEmpty());
}

}  // namespace
