// Assigned bitmaps share one copy of the pixels until one of them is written: every way of
// writing gives the writer pixels of its own and leaves the other bitmap as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics/MaskedCopy.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

constexpr int32_t kWidth = 7, kHeight = 5;

// Every pixel a colour of its own, so that a write or a shifted copy shows anywhere.
std::unique_ptr<TBitmap> Pattern(TPixelFormat Format = pf32bit) {
  auto b = std::make_unique<TBitmap>(kWidth, kHeight, Format);
  if (Format == pf8bit) b->SetColorTable(GreyTable());
  for (int32_t y = 0; y < b->Height(); ++y)
    for (int32_t x = 0; x < b->Width(); ++x)
      SetRaw(*b, x, y, Format == pf8bit ? uint32_t(y * 16 + x) : uint32_t(y << 16 | x << 8 | 0x40));
  return b;
}

// Size, format and every stored pixel, for comparing bitmaps whole.
struct TPixels {
  int32_t Width, Height;
  TPixelFormat Format;
  std::vector<uint32_t> Raw;
  bool operator==(const TPixels&) const = default;
};

TPixels PixelsOf(const TBitmap& b) {
  TPixels p{b.Width(), b.Height(), b.PixelFormat(), {}};
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) p.Raw.push_back(Raw(b, x, y));
  return p;
}

struct TWriter {
  const char* Name;
  std::function<void(TBitmap&)> Write;
};

// The ways into a bitmap's pixels: the canvas's drawing, raster copies from another bitmap
// and from the bitmap itself, scaled and masked copies, rows written directly, and the
// operations that rebuild the pixels from the old ones.
const std::vector<TWriter>& Writers() {
  static const std::vector<TWriter> writers = {
      {"FillRect", [](TBitmap& b) {
         b.Canvas().Brush().SetColor(clRed);
         b.Canvas().FillRect({1, 1, 4, 3});
       }},
      {"SetPixels", [](TBitmap& b) { b.Canvas().SetPixels(2, 3, clBlue); }},
      {"LineTo", [](TBitmap& b) {
         b.Canvas().Pen().SetColor(clLime);
         b.Canvas().MoveTo(0, 4);
         b.Canvas().LineTo(6, 0);
       }},
      {"TextOut", [](TBitmap& b) {
         b.Canvas().Font().SetColor(clBlack);
         b.Canvas().Brush().SetStyle(bsClear);
         b.Canvas().TextOut(0, -4, "W");
       }},
      {"BitBlt from another bitmap", [](TBitmap& b) {
         TBitmap other(3, 3, pf32bit);
         BitBlt(b.Canvas(), 2, 1, 3, 3, &other.Canvas(), 0, 0, SRCCOPY);
       }},
      {"BitBlt within itself", [](TBitmap& b) { BitBlt(b.Canvas(), 1, 1, 5, 3, &b.Canvas(), 0, 0, SRCCOPY); }},
      {"BitBlt without a source", [](TBitmap& b) { BitBlt(b.Canvas(), 0, 0, 3, 2, nullptr, 0, 0, DSTINVERT); }},
      {"StretchDraw", [](TBitmap& b) {
         TBitmap other(2, 2, pf32bit);
         other.Canvas().SetPixels(0, 0, clBlack);
         b.Canvas().StretchDraw({1, 0, 5, 4}, other);
       }},
      {"MaskedCopy", [](TBitmap& b) {
         TBitmap image(4, 2, pf32bit), mask(4, 2, pf1bit);
         image.Canvas().Brush().SetColor(clNavy);
         image.Canvas().FillRect(image.BoundsRect());
         SetRaw(mask, 1, 0, 0x00);
         SetRaw(mask, 2, 1, 0x00);
         TMaskRuns runs;
         runs.Refresh(mask);
         b.Changed(MaskedCopy(b, 2, 2, b.BoundsRect(), image, image.BoundsRect(), runs));
       }},
      {"WritableScanLine", [](TBitmap& b) { SetRaw(b, 6, 4, 0x00123456u); }},
      {"SetSize", [](TBitmap& b) { b.SetSize(kWidth - 2, kHeight + 1); }},
      {"SetPixelFormat", [](TBitmap& b) { b.SetPixelFormat(pf24bit); }},
  };
  return writers;
}

}  // namespace

TEST(SharedPixels, AWriteOnEitherSideLeavesTheOtherAsItWas) {
  for (const TWriter& writer : Writers()) {
    for (const bool writeTheCopy : {true, false}) {
      SCOPED_TRACE(std::string(writer.Name) + (writeTheCopy ? " on the copy" : " on the source"));
      auto alone = Pattern();
      writer.Write(*alone);
      const TPixels written = PixelsOf(*alone);
      const TPixels before = PixelsOf(*Pattern());
      ASSERT_NE(written, before) << "the writer changes nothing";

      auto source = Pattern();
      TBitmap copy;
      copy.Assign(source.get());
      EXPECT_TRUE(copy.SharesPixels());
      EXPECT_TRUE(source->SharesPixels());
      EXPECT_EQ(PixelsOf(copy), before);

      writer.Write(writeTheCopy ? copy : *source);
      EXPECT_EQ(PixelsOf(writeTheCopy ? copy : *source), written) << "the write lands as on a bitmap alone";
      EXPECT_EQ(PixelsOf(writeTheCopy ? *source : copy), before) << "the other keeps its pixels";
      EXPECT_FALSE(copy.SharesPixels());
      EXPECT_FALSE(source->SharesPixels());
    }
  }
}

TEST(SharedPixels, ThreeBitmapsShareUntilEachWrites) {
  auto first = Pattern(pf8bit);
  TBitmap second, third;
  second.Assign(first.get());
  third.Assign(&second);
  const TPixels before = PixelsOf(*first);

  SetRaw(second, 0, 0, 200);
  EXPECT_EQ(Raw(second, 0, 0), 200u);
  EXPECT_EQ(PixelsOf(*first), before);
  EXPECT_EQ(PixelsOf(third), before);
  EXPECT_TRUE(first->SharesPixels()) << "the first and the third still share";
  EXPECT_FALSE(second.SharesPixels());

  first.reset();  // the last holder of the shared copy writes it without copying
  EXPECT_FALSE(third.SharesPixels());
  SetRaw(third, 1, 0, 201);
  EXPECT_EQ(Raw(third, 1, 0), 201u);
  EXPECT_EQ(Raw(third, 0, 0), before.Raw[0]);
}

// A bitmap lent memory copies its pixels in and gives its own memory back as it goes; pixels
// it shares stay whole for the other bitmap. Large enough for memory given back in pages.
TEST(SharedPixels, LendingMemoryLeavesTheSharingBitmapWhole) {
  constexpr int32_t width = 1000, height = 700;
  TBitmap source(width, height, pf32bit);
  for (int32_t y = 0; y < height; ++y) SetRaw(source, y % width, y, uint32_t(y));
  TBitmap copy;
  copy.Assign(&source);
  std::vector<uint32_t> memory(size_t(width) * height);
  source.LendPixels({memory.data(), width, height, width * 4}, true);
  for (int32_t y = 0; y < height; ++y) {
    ASSERT_EQ(Raw(copy, y % width, y), uint32_t(y)) << y;
    ASSERT_EQ(Raw(copy, (y + 1) % width, y), PixelWhite) << y;
    ASSERT_EQ(memory[size_t(y) * width + size_t(y % width)], uint32_t(y)) << y;
  }
  EXPECT_FALSE(copy.SharesPixels());
}
