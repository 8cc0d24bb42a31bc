// A bitmap drawing into memory lent by someone else (a window's pixels): rows at the lender's
// stride, nothing reallocated while the memory is lent, and the memory given back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/core/Streams.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

constexpr uint32_t kPadding = 0xDEADBEEFu;
constexpr uint32_t kFresh = 0x00123456u;

// Lent memory of 6 x 4 pixels whose rows are 8 words apart, the last two words of each row
// padding that must never be written, as a window surface's pitch may be wider than its rows.
class LentPixelsTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 6, kHeight = 4, kStrideWords = 8;
  LentPixelsTest() : Memory(size_t(kStrideWords) * kHeight, kFresh) {
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = kWidth; x < kStrideWords; ++x) Word(x, y) = kPadding;
  }
  uint32_t& Word(int32_t x, int32_t y) { return Memory[size_t(y) * kStrideWords + size_t(x)]; }
  TBitmap::TLentPixels Lent() { return {Memory.data(), kWidth, kHeight, kStrideWords * 4}; }
  void ExpectPaddingIntact() {
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = kWidth; x < kStrideWords; ++x) ASSERT_EQ(Word(x, y), kPadding) << x << "," << y;
  }

  std::vector<uint32_t> Memory;
};

TEST_F(LentPixelsTest, KeptPixelsAreCopiedInAndDrawingReachesTheMemory) {
  TBitmap bitmap(4, 5, pf8bit);  // other format, narrower, taller: converted and cut
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect({0, 0, 2, 5});
  bitmap.LendPixels(Lent(), true);
  EXPECT_TRUE(bitmap.PixelsLent());
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.BoundsRect(), (TRect{0, 0, kWidth, kHeight}));
  EXPECT_EQ(Word(1, 3), ColorToPixel(clRed));
  EXPECT_EQ(Word(2, 0), PixelWhite);
  EXPECT_EQ(Word(4, 0), kFresh) << "memory the old pixels do not reach keeps what it held";

  bitmap.Canvas().Brush().SetColor(clBlue);
  bitmap.Canvas().FillRect({-10, -10, 100, 100});
  EXPECT_EQ(Word(5, 3), ColorToPixel(clBlue));
  EXPECT_EQ(bitmap.PixelColor(5, 3), clBlue);
  ExpectPaddingIntact();
}

// A bitmap large enough for memory of its own to be given back as it is copied: every row
// arrives, those next to where a band of memory went back included.
TEST(LentPixelsLargeTest, ALargeBitmapArrivesWhole) {
  constexpr int32_t width = 1000, height = 700, stride = width + 3;
  TBitmap bitmap(width, height, pf32bit);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) SetRaw(bitmap, x, y, uint32_t(y) << 12 | uint32_t(x));
  std::vector<uint32_t> memory(size_t(stride) * height, kFresh);
  bitmap.LendPixels({memory.data(), width, height, stride * 4}, true);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; x += 37) {
      ASSERT_EQ(memory[size_t(y) * stride + size_t(x)], uint32_t(y) << 12 | uint32_t(x)) << x << "," << y;
    }
    ASSERT_EQ(memory[size_t(y) * stride + width - 1], uint32_t(y) << 12 | uint32_t(width - 1)) << y;
  }
}

TEST_F(LentPixelsTest, WithoutKeepingTheLentMemoryStaysAsItWas) {
  TBitmap bitmap(kWidth, kHeight, pf32bit);
  bitmap.LendPixels(Lent(), false);
  EXPECT_EQ(Raw(bitmap, 0, 0), kFresh);
  EXPECT_EQ(Raw(bitmap, kWidth - 1, kHeight - 1), kFresh);
}

TEST_F(LentPixelsTest, WhatWouldReallocateIsRefused) {
  const struct Refused {
    const char* Name;
    std::function<void(TBitmap&)> Run;
  } refused[] = {
      {"SetSize", [](TBitmap& b) { b.SetSize(kWidth + 1, kHeight); }},
      {"SetHeight", [](TBitmap& b) { b.SetHeight(1); }},
      {"SetPixelFormat", [](TBitmap& b) { b.SetPixelFormat(pf8bit); }},
      {"SetMonochrome", [](TBitmap& b) { b.SetMonochrome(true); }},
      {"Assign nothing", [](TBitmap& b) { b.Assign(nullptr); }},
      {"Assign another size",
       [](TBitmap& b) {
         TBitmap other(kWidth, kHeight + 1, pf32bit);
         b.Assign(&other);
       }},
      {"Assign another format",
       [](TBitmap& b) {
         TBitmap other(kWidth, kHeight, pf24bit);
         b.Assign(&other);
       }},
      {"LoadFromStream",
       [](TBitmap& b) {
         TBitmap other(2, 2, pf32bit);
         TMemoryStream stream;
         other.SaveToStream(stream);
         stream.SetPosition(0);
         b.LoadFromStream(stream);
       }},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.Name);
    TBitmap bitmap;
    bitmap.LendPixels(Lent(), false);
    EXPECT_THROW(r.Run(bitmap), EInvalidGraphicOperation);
    EXPECT_TRUE(bitmap.PixelsLent());
    EXPECT_EQ(bitmap.BoundsRect(), (TRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(Word(0, 0), kFresh);
    ExpectPaddingIntact();
  }
}

TEST_F(LentPixelsTest, PixelsCrossRowByRowInAndOut) {
  TBitmap lent;
  lent.LendPixels(Lent(), false);
  // In: a bitmap of the same size and format is copied into the lent memory.
  TBitmap pattern(kWidth, kHeight, pf32bit);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) SetRaw(pattern, x, y, uint32_t(y * 16 + x));
  lent.SetSize(kWidth, kHeight);  // the same size: nothing to do
  lent.Assign(&pattern);
  EXPECT_EQ(Word(5, 3), uint32_t(3 * 16 + 5));
  ExpectPaddingIntact();
  // Out: copies and files take the rows without the padding.
  TBitmap copy;
  copy.Assign(&lent);
  EXPECT_FALSE(copy.PixelsLent());
  EXPECT_EQ(Colors(copy), Colors(pattern));
  TMemoryStream stream;
  lent.SaveToStream(stream);
  stream.SetPosition(0);
  TBitmap read;
  read.LoadFromStream(stream);
  EXPECT_EQ(Colors(read), Colors(pattern));
}

TEST_F(LentPixelsTest, TakenBackTheBitmapIsEmptyAndItsOwnAgain) {
  TBitmap bitmap;
  bitmap.LendPixels(Lent(), false);
  bitmap.TakeBackPixels();
  EXPECT_FALSE(bitmap.PixelsLent());
  EXPECT_TRUE(bitmap.Empty());
  bitmap.SetSize(3, 2);
  bitmap.Canvas().Brush().SetColor(clBlack);
  bitmap.Canvas().FillRect(bitmap.BoundsRect());
  EXPECT_EQ(bitmap.PixelColor(2, 1), clBlack);
  EXPECT_EQ(Word(0, 0), kFresh);
}

TEST_F(LentPixelsTest, MemoryThatDoesNotFitItsSizeIsRefused) {
  const TBitmap::TLentPixels bad[] = {
      {Memory.data(), kWidth, kHeight, kWidth * 4 - 4},  // rows overlap
      {Memory.data(), kWidth, kHeight, kWidth * 4 + 2},  // rows not word-aligned
      {nullptr, kWidth, kHeight, kWidth * 4},
      {Memory.data(), -1, kHeight, kWidth * 4},
  };
  for (const TBitmap::TLentPixels& lent : bad) {
    TBitmap bitmap(2, 2, pf32bit);
    EXPECT_THROW(bitmap.LendPixels(lent, true), EInvalidGraphicOperation);
    EXPECT_FALSE(bitmap.PixelsLent());
    EXPECT_EQ(bitmap.Width(), 2);
  }
}

}  // namespace
