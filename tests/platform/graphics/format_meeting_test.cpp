// How different pixel formats meet in a copy: monochrome through the background and text
// colours, palettes by index when shared and by nearest colour otherwise.

#include <gtest/gtest.h>

#include <random>

#include "graphics_test_util.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

TEST(FormatMeeting, ColourToMonochromeIsWhiteExactlyAtTheSourceBackgroundColour) {
  for (TPixelFormat f : {pf8bit, pf24bit, pf32bit}) {
    auto src = std::make_unique<TBitmap>(4, 1, f);
    if (f == pf8bit) src->SetColorTable({0x000000, 0xFF0000, 0xFE0000, 0xFFFFFF});
    src->Canvas().SetPixels(0, 0, clRed);
    src->Canvas().SetPixels(1, 0, RGB(254, 0, 0));  // near red is not red
    src->Canvas().SetPixels(2, 0, clWhite);
    src->Canvas().SetPixels(3, 0, clRed);
    auto mask = MakeBitmap(4, 1, pf1bit);
    src->Canvas().SetBkColor(clRed);
    BitBlt(mask->Canvas(), 0, 0, 4, 1, &src->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Ink(*mask)[0], ".##.") << FormatName(f);
  }
}

TEST(FormatMeeting, MonochromeToColourTakesTheDestinationBackgroundAndTextColours) {
  auto mask = MakeBitmap(2, 1, pf1bit);
  SetRaw(*mask, 1, 0, 0x00);  // white, black
  for (TPixelFormat f : {pf8bit, pf24bit, pf32bit}) {
    auto dst = std::make_unique<TBitmap>(2, 1, f);
    if (f == pf8bit) dst->SetColorTable({0x000000, 0x00FF00, 0xFF0000, 0x0000FE, 0xFFFFFF});
    dst->Canvas().SetBkColor(clLime);
    dst->Canvas().SetTextColor(clBlue);
    BitBlt(dst->Canvas(), 0, 0, 2, 1, &mask->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(dst->PixelColor(0, 0), clLime) << FormatName(f);
    EXPECT_EQ(dst->PixelColor(1, 0), f == pf8bit ? RGB(0, 0, 254) : clBlue) << FormatName(f);
  }
  // With the default colours a mask ANDed onto colour clears exactly its black pixels.
  auto dst = MakeBitmap(2, 1, pf32bit);
  SetRaw(*dst, 0, 0, 0x00123456);
  SetRaw(*dst, 1, 0, 0x00123456);
  BitBlt(dst->Canvas(), 0, 0, 2, 1, &mask->Canvas(), 0, 0, SRCAND);
  EXPECT_EQ(Raw(*dst, 0, 0), 0x00123456u);
  EXPECT_EQ(Raw(*dst, 1, 0), 0u);
}

TEST(FormatMeeting, PaletteBitmapsWithOneTableCombineIndicesAndOthersConvertFirst) {
  // Index 1 is dark red in both tables; the other table orders its colours differently.
  const std::vector<uint32_t> shared = {0x000000, 0x800000, 0x00FF00, 0xFFFFFF};
  const std::vector<uint32_t> other = {0xFFFFFF, 0x00FF00, 0x800000, 0x000000};
  auto dst = std::make_unique<TBitmap>(1, 1, pf8bit);
  dst->SetColorTable(shared);
  auto same = std::make_unique<TBitmap>(1, 1, pf8bit);
  same->SetColorTable(shared);
  auto different = std::make_unique<TBitmap>(1, 1, pf8bit);
  different->SetColorTable(other);

  SetRaw(*dst, 0, 0, 1);
  SetRaw(*same, 0, 0, 2);
  BitBlt(dst->Canvas(), 0, 0, 1, 1, &same->Canvas(), 0, 0, SRCPAINT);
  EXPECT_EQ(Raw(*dst, 0, 0), 3u) << "index 1 OR index 2";

  SetRaw(*dst, 0, 0, 1);
  SetRaw(*different, 0, 0, 1);  // green there, index 2 here
  BitBlt(dst->Canvas(), 0, 0, 1, 1, &different->Canvas(), 0, 0, SRCPAINT);
  EXPECT_EQ(Raw(*dst, 0, 0), 3u) << "index 1 OR the index of green";
  SetRaw(*different, 0, 0, 2);  // dark red
  BitBlt(dst->Canvas(), 0, 0, 1, 1, &different->Canvas(), 0, 0, SRCCOPY);
  EXPECT_EQ(Raw(*dst, 0, 0), 1u);
}

TEST(FormatMeeting, ColourIntoPaletteBecomesTheNearestEntry) {
  auto dst = std::make_unique<TBitmap>(3, 1, pf8bit);
  dst->SetColorTable({0x000000, 0xC80000, 0x0000C8, 0xFFFFFF});
  auto src = MakeBitmap(3, 1, pf32bit);
  SetRaw(*src, 0, 0, 0x00FF1010);  // reddish
  SetRaw(*src, 1, 0, 0x001010F0);  // bluish
  SetRaw(*src, 2, 0, 0x00F0F0F0);  // nearly white
  BitBlt(dst->Canvas(), 0, 0, 3, 1, &src->Canvas(), 0, 0, SRCCOPY);
  EXPECT_EQ(Raw(*dst, 0, 0), 1u);
  EXPECT_EQ(Raw(*dst, 1, 0), 2u);
  EXPECT_EQ(Raw(*dst, 2, 0), 3u);
  // A 24-bit source goes the same way, and palette pixels widen to their table colour.
  auto wide = MakeBitmap(3, 1, pf24bit);
  BitBlt(wide->Canvas(), 0, 0, 3, 1, &dst->Canvas(), 0, 0, SRCCOPY);
  EXPECT_EQ(Raw(*wide, 0, 0), 0x00C80000u);
  EXPECT_EQ(Raw(*wide, 2, 0), 0x00FFFFFFu);
}

// The transparent draw of a sprite: mask ANDed, then the image (transparent pixels black)
// ORed, both onto a 32-bit surface. Compared with a pixel-by-pixel reference over widths
// that cover whole eight-pixel groups of white mask and the remainders.
TEST(FormatMeeting, TransparentDrawThroughMaskMatchesPixelReference) {
  std::mt19937 random(7);
  for (int32_t w : {1, 7, 8, 9, 23, 64}) {
    auto image = MakeBitmap(w, 3, pf8bit);
    auto mask = MakeBitmap(w, 3, pf1bit);
    auto surface = MakeBitmap(w + 4, 5, pf32bit);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < w + 4; ++x) SetRaw(*surface, x, y, random() & 0xFFFFFF);
    auto before = MakeBitmap(w + 4, 5, pf32bit);
    before->Assign(surface.get());
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Long transparent runs (eight and more) and scattered opaque pixels.
        const bool opaque = (x >= 8 && x < 12) || random() % 5 == 0;
        SetRaw(*mask, x, y, opaque ? 0x00 : 0xFF);
        SetRaw(*image, x, y, opaque ? 1 + random() % 254 : 0);
      }
    BitBlt(surface->Canvas(), 2, 1, w, 3, &mask->Canvas(), 0, 0, SRCAND);
    BitBlt(surface->Canvas(), 2, 1, w, 3, &image->Canvas(), 0, 0, SRCPAINT);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < w + 4; ++x) {
        const bool inside = x >= 2 && x < w + 2 && y >= 1 && y < 4;
        uint32_t expected = Raw(*before, x, y);
        if (inside && Raw(*mask, x - 2, y - 1) == 0x00) {
          const uint32_t grey = Raw(*image, x - 2, y - 1);
          expected = grey << 16 | grey << 8 | grey;
        }
        ASSERT_EQ(Raw(*surface, x, y), expected) << "w=" << w << " at " << x << "," << y;
      }
  }
}
