// Enlarging by a whole factor: every destination pixel inside the enlarged area is its
// source pixel, nothing outside it is touched, and the edges cut it.

#include <gtest/gtest.h>

#include "platform/graphics/ScaledCopy.h"
#include "tests/platform/graphics/graphics_test_util.h"

using gfxtest::Raw;
using gfxtest::SetRaw;

namespace {

// Every destination pixel is set to this before each copy; a pixel still holding it afterwards was
// not written. It differs from every value FillSource stores.
constexpr uint32_t kUntouched = 0x00ABCDEFu;

// A 5 x 4 source whose every pixel differs from every other.
void FillSource(TBitmap& source) {
  // Each pixel holds y + 1 in the third byte and x + 1 in the low byte, so pixel 2,1 holds
  // 0x020003 and no two pixels match.
  for (int32_t y = 0; y < source.Height(); ++y)
    for (int32_t x = 0; x < source.Width(); ++x) SetRaw(source, x, y, uint32_t(0x010000 * (y + 1) + x + 1));
}

struct TCase {
  const char* Why;
  TRect Area;
  int32_t Scale;
  int32_t DestWidth;
  int32_t DestHeight;
  // The destination rectangle the copy must fill and return; empty where nothing may be written.
  TRect Written;
};

// For "cut inside a pixel at 3", the area 2..5 x 1..4 scales to 6..15 x 3..12 and is cut by the 13
// x 11 destination to 6..13 x 3..11. For "reaching past the source", columns 3..9 are first cut to
// the 5-wide source as 3..5, giving 6..10.
const TCase kCases[] = {
    {"the whole picture doubled", {0, 0, 5, 4}, 2, 10, 8, {0, 0, 10, 8}},
    {"at 1 a plain copy", {1, 1, 4, 3}, 1, 5, 4, {1, 1, 4, 3}},
    {"an inner area, tripled", {1, 1, 3, 3}, 3, 15, 12, {3, 3, 9, 9}},
    {"cut inside the last pixel (an odd-sized window)", {0, 0, 5, 4}, 2, 9, 7, {0, 0, 9, 7}},
    {"cut inside a pixel at 3", {2, 1, 5, 4}, 3, 13, 11, {6, 3, 13, 11}},
    {"an area reaching past the source", {3, 2, 9, 9}, 2, 10, 8, {6, 4, 10, 8}},
    {"an area past the destination writes nothing", {4, 3, 5, 4}, 4, 16, 12, {}},
    {"an area outside the source writes nothing", {-3, 0, 0, 4}, 2, 10, 8, {}},
};

TEST(ScaledCopy, RepeatsEachPixelScaleTimesAndCutsAtTheEdges) {
  TBitmap source(5, 4, pf32bit);
  FillSource(source);
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Why);
    TBitmap dest(c.DestWidth, c.DestHeight, pf32bit);
    for (int32_t y = 0; y < dest.Height(); ++y)
      for (int32_t x = 0; x < dest.Width(); ++x) SetRaw(dest, x, y, kUntouched);

    const TRect written = ScaledCopy(source, c.Area, dest, c.Scale);

    // For the empty cases only emptiness is compared, because two empty rectangles can hold
    // different coordinates.
    EXPECT_EQ(written.IsEmpty(), c.Written.IsEmpty());
    if (!c.Written.IsEmpty()) {
      EXPECT_EQ(written, c.Written);
    }
    for (int32_t y = 0; y < dest.Height(); ++y) {
      for (int32_t x = 0; x < dest.Width(); ++x) {
        // A written pixel maps back by integer division, so at scale 3 destination x 7 reads
        // source x 2. The enlarged area keeps the source origin scaled.
        const uint32_t expected = c.Written.Contains(x, y) ? Raw(source, x / c.Scale, y / c.Scale) : kUntouched;
        ASSERT_EQ(Raw(dest, x, y), expected) << "at " << x << "," << y;
      }
    }
  }
}

}  // namespace
