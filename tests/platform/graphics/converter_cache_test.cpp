// Copies from a palette bitmap keep its converter for the next copy; whatever was kept must
// give way when the colours it was made from change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

// Each case copies one pixel, changes a colour the copy depended on, and copies again. The second
// copy must show the new colour, not one from a converter kept since the first.
TEST(ConverterCache, CopiesFollowEveryColourTheyWereMadeFrom) {
  const std::vector<uint32_t> reds(256, 0x00FF0000u);
  struct Case {
    const char* name;
    TPixelFormat source, dest;
    void (*change)(TBitmap& source, TBitmap& dest);
    uint32_t before, after;  // the raw destination pixel
  } cases[] = {
      {"the source's table, onto 32 bits", pf8bit, pf32bit,
       [](TBitmap& s, TBitmap&) { s.SetColorTable(std::vector<uint32_t>(256, 0x0000FF00u)); }, 0x00FF0000u,
       0x0000FF00u},
      {"the source's table, onto 8 bits", pf8bit, pf8bit,
       [](TBitmap& s, TBitmap&) { s.SetColorTable(std::vector<uint32_t>(256, 0x0000FF00u)); }, 0, 1},
      {"the destination's table", pf8bit, pf8bit,
       [](TBitmap&, TBitmap& d) { d.SetColorTable({0x0000FF00u, 0x00FF0000u}); }, 0, 1},
      {"the destination's text colour, from a mask", pf1bit, pf32bit,
       [](TBitmap&, TBitmap& d) { d.Canvas().SetTextColor(clLime); }, 0x00000000u, 0x0000FF00u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap source(2, 1, c.source);
    // An all-red table: every index of the source is red.
    if (c.source == pf8bit) source.SetColorTable(reds);
    // Raw 0x00 is a black mask pixel, which takes the destination's text colour: black at first,
    // lime after the change.
    if (c.source == pf1bit) SetRaw(source, 0, 0, 0x00);
    TBitmap dest(2, 1, c.dest);
    // Red is index 0 here. Swapping the table in the third case moves red to index 1, which is the
    // expected result after the change.
    if (c.dest == pf8bit) dest.SetColorTable({0x00FF0000u, 0x0000FF00u});
    // This first copy is what leaves a converter behind for the second.
    BitBlt(dest.Canvas(), 0, 0, 1, 1, &source.Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Raw(dest, 0, 0), c.before);
    c.change(source, dest);
    BitBlt(dest.Canvas(), 0, 0, 1, 1, &source.Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Raw(dest, 0, 0), c.after);
  }
}
