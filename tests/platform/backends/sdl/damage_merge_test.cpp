/*
 * Checks MergeDamage, which rewrites a list of rectangles in place. Two rectangles are joined only
 * when their bounding box has no more pixels than they cover together, and empty rectangles are
 * dropped. A join can make a later pair cheap: three 10-wide squares in a row become one 30-wide
 * strip. Squares 0..10 and 9..19 cover 199 pixels, but their union covers 361, so they stay apart.
 */
#include "platform/backends/sdl/DamageMerge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DamageMergeTest, JoinsOnlyWhereTheUnionCostsNoMorePixels) {
  struct {
    const char* Name;
    std::vector<TRect> Input;
    std::vector<TRect> Expected;
  } const cases[] = {
      {"a sprite's old and new place", {{10, 10, 74, 74}, {13, 10, 77, 74}}, {{10, 10, 77, 74}}},
      {"far apart", {{0, 0, 10, 10}, {100, 100, 110, 110}}, {{0, 0, 10, 10}, {100, 100, 110, 110}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"one inside the other", {{5, 5, 6, 6}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
      {"corners overlapping a little", {{0, 0, 10, 10}, {9, 9, 19, 19}},
       {{0, 0, 10, 10}, {9, 9, 19, 19}}},
      {"a join that makes the next one pay",
       {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {{0, 0, 30, 10}}},
      {"empty rectangles dropped", {{0, 0, 0, 10}, {3, 3, 4, 4}, {5, 5, 5, 5}}, {{3, 3, 4, 4}}},
  };
  for (const auto& c : cases) {
    std::vector<TRect> rects = c.Input;
    MergeDamage(rects);
    EXPECT_EQ(rects, c.Expected) << c.Name;
  }
}

}  // namespace
