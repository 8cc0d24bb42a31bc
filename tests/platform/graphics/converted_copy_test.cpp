// The converted copy after changes of its source equals a conversion made afresh.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics/ConvertedCopy.h"

using namespace gfxtest;

namespace {

// Raw elements row by row. Equal vectors mean equal stored values in the same order.
std::vector<uint32_t> Words(const TBitmap& b) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) out.push_back(Raw(b, x, y));
  return out;
}

// The source drawn with a plain copy onto a new device-format bitmap.
std::vector<uint32_t> Fresh(const TBitmap& source) {
  // The reference is a new 32-bit bitmap with the source drawn onto it.
  TBitmap device(source.Width(), source.Height(), pf32bit);
  device.Canvas().Draw(0, 0, source);
  return Words(device);
}

}  // namespace

TEST(ConvertedCopy, FollowsPartialChangesOfItsSource) {
  for (TPixelFormat format : {pf8bit, pf24bit}) {
    SCOPED_TRACE(FormatName(format));
    auto source = MakeBitmap(40, 30, format);
    // A fixed seed makes the pixels the same on every run. Values are masked to 8-bit indices or
    // to 24-bit colours.
    std::mt19937 random(3);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) SetRaw(*source, x, y, format == pf8bit ? random() & 0xFF : random() & 0xFFFFFF);
    TConvertedCopy copy;
    // The first request builds the whole copy. Each later one must bring it up to date with the
    // source.
    ASSERT_EQ(Words(copy.Pixels(*source)), Fresh(*source));

    uint8_t* lateRow = source->WritableScanLine(20);  // written after the next update, then reported
    const std::function<void()> changes[] = {
        [&] {
          source->Canvas().Brush().SetColor(clRed);
          source->Canvas().FillRect({3, 4, 30, 9});
        },
        [&] {
          SetRaw(*source, 39, 29, 0x10);
          source->Changed({39, 29, 40, 30});
        },
        [&] {
          // The byte goes through the row pointer taken before the first change. Only the Changed
          // call on the next line tells the bitmap about it.
          lateRow[0] = 0x55;
          source->Changed({0, 20, 1, 21});
        },
        [&] {
          // A new table changes every 8-bit colour without touching any pixel. For 24 bits this
          // step changes nothing, and the copy must still match.
          if (format == pf8bit) source->SetColorTable(std::vector<uint32_t>(256, 0x00123456));
        },
        [&] { source->SetSize(50, 12); },
    };
    int step = 0;
    for (const auto& change : changes) {
      change();
      EXPECT_EQ(Words(copy.Pixels(*source)), Fresh(*source)) << "after change " << step++;
    }
    // A different bitmap of the same size must be converted afresh, not served from what the copy
    // kept for the old source.
    auto other = MakeBitmap(50, 12, format);
    EXPECT_EQ(Words(copy.Pixels(*other)), Fresh(*other)) << "another source of the same size";
  }
}

TEST(ConvertedCopy, UsesDeviceAndMonochromeSourcesAsTheyAre) {
  TConvertedCopy copy;
  for (TPixelFormat format : {pf32bit, pf1bit}) {
    auto source = MakeBitmap(4, 4, format);
    // Sources already in device format, or monochrome, come back as the very same object; no copy
    // is made.
    EXPECT_EQ(&copy.Pixels(*source), source.get()) << FormatName(format);
  }
}

TEST(Bitmap, SizeForOverwriteGivesTheSizeAndKeepsTheFormat) {
  TBitmap bitmap(3, 3, pf24bit);
  int notices = 0;
  bitmap.OnChange = [&](const TRect&) { ++notices; };
  bitmap.SetSizeForOverwrite(7, 5);
  EXPECT_EQ(bitmap.Width(), 7);
  EXPECT_EQ(bitmap.Height(), 5);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  // 7 pixels of 3 bytes give 21 bytes per row.
  EXPECT_EQ(bitmap.Stride(), 21);
  EXPECT_EQ(notices, 1);
  // The last row counts as changed by the most recent change.
  EXPECT_TRUE(bitmap.RowChangedSince(4, bitmap.ChangeCount() - 1));
}

TEST(ConvertedCopy, RowsAskedForAreUpToDateWhateverWasAskedBefore) {
  auto source = MakeBitmap(12, 30, pf8bit);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 12; ++x) SetRaw(*source, x, y, uint32_t(x * 7 + y * 3) & 0xFF);
  // Takes rows top to bottom (bottom excluded) of a 12-wide word list.
  const auto rows = [](const std::vector<uint32_t>& words, int32_t top, int32_t bottom) {
    return std::vector<uint32_t>(words.begin() + top * 12, words.begin() + bottom * 12);
  };
  TConvertedCopy copy;
  // Only rows 5 to 9 are asked for, so only they are compared.
  EXPECT_EQ(rows(Words(copy.Pixels(*source, 5, 10)), 5, 10), rows(Fresh(*source), 5, 10));
  // A change inside the rows converted and one outside them, then rows across both.
  source->Canvas().Brush().SetColor(clRed);
  // Row 8 is inside the rows converted before; rows 20 and 21 are outside them.
  source->Canvas().FillRect({0, 8, 12, 9});
  source->Canvas().FillRect({2, 20, 4, 22});
  EXPECT_EQ(rows(Words(copy.Pixels(*source, 7, 25)), 7, 25), rows(Fresh(*source), 7, 25));
  EXPECT_EQ(Words(copy.Pixels(*source)), Fresh(*source)) << "the rest, asked for at last";
  source->Canvas().FillRect({0, 0, 1, 1});
  // The range -4 to 99 is cut to the source's 30 rows, so the whole picture is compared.
  EXPECT_EQ(Words(copy.Pixels(*source, -4, 99)), Fresh(*source)) << "rows beyond the source are left out";
}
