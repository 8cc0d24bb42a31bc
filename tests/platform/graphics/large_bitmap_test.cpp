// Screen-sized bitmaps live in storage of their own (mapped, on huge pages where the kernel
// gives them); every byte of it must be there and follow the bitmap through resizes and copies.

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

// The first and the last byte of rows top, middle and bottom, written and read back.
void ExpectWholeStorage(TBitmap& Bitmap) {
  for (int32_t y : {0, Bitmap.Height() / 2, Bitmap.Height() - 1}) {
    uint8_t* row = Bitmap.WritableScanLine(y);
    row[0] = 0x12;
    row[Bitmap.Stride() - 1] = 0x34;
    EXPECT_EQ(row[0], 0x12);
    EXPECT_EQ(row[Bitmap.Stride() - 1], 0x34);
  }
}

}  // namespace

TEST(LargeBitmap, StorageAroundTheHugePageSizeHoldsEveryRow) {
  struct Case {
    int32_t Width, Height;
    TPixelFormat Format;
  };
  // Below and above 1 MB and 2 MB, at 2 MB, and sizes that end inside a huge page, with less
  // than half of it used (1024 x 640) and more.
  const Case cases[] = {{1024, 255, pf32bit}, {1024, 384, pf32bit}, {1920, 1080, pf8bit},
                        {1024, 512, pf32bit}, {1024, 640, pf32bit}, {3840, 2160, pf32bit},
                        {3840, 2160, pf8bit}, {1921, 1081, pf24bit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    TBitmap bitmap(c.Width, c.Height, c.Format);
    EXPECT_EQ(bitmap.PixelColor(c.Width - 1, c.Height - 1), clWhite);
    ExpectWholeStorage(bitmap);
  }
}

TEST(LargeBitmap, ResizeAndAssignKeepPixelsAcrossStorageKinds) {
  TBitmap bitmap(8, 8, pf32bit);
  bitmap.Canvas().SetPixels(3, 3, clRed);
  bitmap.SetSize(3840, 2160);  // from the heap to a mapping
  EXPECT_EQ(bitmap.PixelColor(3, 3), clRed);
  EXPECT_EQ(bitmap.PixelColor(3839, 2159), clWhite);
  bitmap.Canvas().SetPixels(3839, 2159, clBlue);

  TBitmap copy;
  copy.Assign(&bitmap);
  EXPECT_EQ(copy.PixelColor(3, 3), clRed);
  EXPECT_EQ(copy.PixelColor(3839, 2159), clBlue);

  bitmap.SetSize(1920, 1080);  // a smaller mapping
  EXPECT_EQ(bitmap.PixelColor(3, 3), clRed);
  bitmap.SetSize(4, 4);  // back to the heap
  EXPECT_EQ(bitmap.PixelColor(3, 3), clRed);
  copy.Assign(&bitmap);
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.PixelColor(3, 3), clRed);
}
