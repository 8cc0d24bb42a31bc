// Bitmaps: resizing, formats, assignment, notifications and empty bitmaps.

#include <gtest/gtest.h>

#include "graphics_test_util.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

// Each format starts as a 3 x 2 black block and grows to 5 x 4. The old pixels stay at the top
// left and every gained column and row reads white, which gives "###.." for the two old rows.
TEST(Bitmap, ResizeKeepsTopLeftPixelsAndGainedAreaIsWhite) {
  for (TPixelFormat f : {pf1bit, pf8bit, pf24bit, pf32bit}) {
    auto b = MakeBitmap(3, 2, f);
    b->Canvas().Brush().SetColor(clBlack);
    b->Canvas().FillRect(b->BoundsRect());
    b->SetWidth(5);
    b->SetHeight(4);
    EXPECT_EQ(Ink(*b), (std::vector<std::string>{"###..", "###..", ".....", "....."}))
        << FormatName(f);
    // Shrinking to 2 x 1 and growing again to 4 x 2 brings back only the 2 x 1 that survived. The
    // regained area is white, not the black it held before the shrink.
    b->SetSize(2, 1);
    b->SetSize(4, 2);
    EXPECT_EQ(Ink(*b), (std::vector<std::string>{"##..", "...."})) << FormatName(f);
  }
}

TEST(Bitmap, NewBitmapsAreThirtyTwoBitAndWhite) {
  TBitmap empty;
  EXPECT_EQ(empty.PixelFormat(), pf32bit);
  EXPECT_TRUE(empty.Empty());
  TBitmap b(2, 2);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  // A pixel read outside the bitmap, such as x = 2 at width 2, gives clNone instead of a colour.
  EXPECT_EQ(b.PixelColor(1, 1), clWhite);
  EXPECT_EQ(b.PixelColor(2, 0), clNone);
}

TEST(Bitmap, FormatChangesConvertPixels) {
  auto b = MakeBitmap(3, 1, pf32bit);
  b->Canvas().SetPixels(0, 0, clRed);
  b->Canvas().SetPixels(1, 0, RGB(128, 128, 128));
  // Going from 32 to 8 bits gives a 256-entry table running from black to white. Red survives
  // exactly and the untouched pixel stays white.
  b->SetPixelFormat(pf8bit);
  EXPECT_EQ(b->ColorTable().size(), 256u);
  EXPECT_EQ(b->ColorTable().front(), PixelBlack);
  EXPECT_EQ(b->ColorTable().back(), PixelWhite);
  EXPECT_EQ(b->PixelColor(0, 0), clRed);
  EXPECT_EQ(b->PixelColor(2, 0), clWhite);
  b->SetMonochrome(true);
  EXPECT_TRUE(b->Monochrome());
  EXPECT_TRUE(b->ColorTable().empty());
  // In monochrome, red and the mid grey both become black, so the row reads "##.".
  EXPECT_EQ(Ink(*b)[0], "##.") << "only white stays white";
  b->SetMonochrome(false);
  // Leaving monochrome gives 32 bits, not the 8 bits the bitmap had before.
  EXPECT_EQ(b->PixelFormat(), pf32bit);
  EXPECT_EQ(Ink(*b)[0], "##.");
}

TEST(Bitmap, AssignCopiesSizeFormatTableAndPixelsIndependently) {
  auto source = MakeBitmap(3, 2, pf8bit);
  SetRaw(*source, 1, 1, 77);
  TBitmap copy;
  copy.Assign(source.get());
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_EQ(copy.PixelFormat(), pf8bit);
  EXPECT_EQ(copy.ColorTable(), source->ColorTable());
  EXPECT_EQ(Raw(copy, 1, 1), 77u);
  // A write to the copy leaves the source's index 77 alone, so the two bitmaps share no pixel
  // storage.
  copy.Canvas().SetPixels(1, 1, clBlack);
  EXPECT_EQ(Raw(*source, 1, 1), 77u);

  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  TFont font;
  try {
    // A non-bitmap argument raises EConvertError, and the message names both class types.
    copy.Assign(&font);
    FAIL() << "a font is not a bitmap";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TFont to a TBitmap");
  }
}

TEST(Bitmap, ChangeNotificationFiresOnRealChangesOnlyWithTheAreaChanged) {
  auto b = MakeBitmap(4, 4, pf32bit);
  std::vector<TRect> changes;
  b->OnChange = [&](const TRect& area) { changes.push_back(area); };
  // Setting the size the bitmap already has reports nothing.
  b->SetSize(4, 4);
  EXPECT_TRUE(changes.empty());
  b->SetWidth(5);
  EXPECT_EQ(changes, (std::vector<TRect>{Rect(0, 0, 5, 4)})) << "a new size is a whole change";
  b->Canvas().FillRect(Rect(1, 0, 3, 2));
  EXPECT_EQ(changes.back(), Rect(1, 0, 3, 2)) << "a drawing operation tells its area, once";
  EXPECT_EQ(changes.size(), 2u);
  // At 5 x 4, this rectangle lies wholly outside the bounds, so nothing is drawn and nothing is
  // reported.
  b->Canvas().FillRect(Rect(10, 10, 12, 12));
  EXPECT_EQ(changes.size(), 2u) << "nothing drawn, nothing to show";
  // A writer through WritableScanLine reports what it wrote; only the part inside counts.
  const uint64_t count = b->ChangeCount();
  // The reported area is cut to the bounds: (3,-2,9,1) meets (0,0,5,4) in (3,0,5,1).
  b->Changed(Rect(3, -2, 9, 1));
  EXPECT_EQ(changes.back(), Rect(3, 0, 5, 1));
  EXPECT_GT(b->ChangeCount(), count) << "copies kept elsewhere must see the change";
  // An area wholly outside the bounds gives no notice, so the count stays at three.
  b->Changed(Rect(20, 20, 30, 30));
  EXPECT_EQ(changes.size(), 3u);
  b->Assign(nullptr);
  EXPECT_EQ(changes.back(), TRect{}) << "emptied: the whole (now empty) bounds";
  EXPECT_EQ(changes.size(), 4u);
}

TEST(Bitmap, EmptyBitmapsAreValidEverywhere) {
  TBitmap empty;
  auto b = MakeBitmap(3, 3, pf32bit);
  // Each call uses the empty bitmap as source or target and must return without raising. The last
  // check shows the 3 x 3 target is still white.
  b->Canvas().Draw(0, 0, empty);
  b->Canvas().StretchDraw(Rect(0, 0, 3, 3), empty);
  BitBlt(b->Canvas(), 0, 0, 3, 3, &empty.Canvas(), 0, 0, SRCCOPY);
  BitBlt(empty.Canvas(), 0, 0, 3, 3, &b->Canvas(), 0, 0, SRCCOPY);
  empty.Canvas().FillRect(Rect(0, 0, 3, 3));
  empty.Canvas().TextOut(0, 0, "x");
  empty.Canvas().MoveTo(0, 0);
  empty.Canvas().LineTo(3, 3);
  // Format changes on an empty bitmap leave it empty.
  empty.SetPixelFormat(pf8bit);
  empty.SetMonochrome(true);
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(Ink(*b)[0], "...");
  // Zero in one direction only is empty too.
  TBitmap flat(4, 0);
  EXPECT_TRUE(flat.Empty());
  b->Canvas().Draw(0, 0, flat);
}

TEST(Bitmap, AbsurdSizesRaiseAndKeepTheBitmap) {
  auto b = MakeBitmap(3, 2, pf32bit);
  b->Canvas().SetPixels(2, 1, clRed);
  // 2^20 x 2^20 pixels cannot be allocated. The failed resizes must leave the 3 x 2 bitmap and its
  // red pixel untouched.
  EXPECT_THROW(b->SetSize(1 << 20, 1 << 20), EOutOfResources);
  EXPECT_THROW(b->SetWidth(INT32_MAX), EOutOfResources);
  EXPECT_EQ(b->Width(), 3);
  EXPECT_EQ(b->PixelColor(2, 1), clRed);
  // The constructor raises the same error for a size it cannot allocate.
  EXPECT_THROW(TBitmap(1 << 30, 4), EOutOfResources);
}
