// The masked copy against a plain per-pixel reference: where the mask is black the image's
// pixel in the destination's format, elsewhere the destination as it was, all four bytes.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics/MaskedCopy.h"

using namespace gfxtest;

namespace {

// The strip is wider than the 70-pixel destinations used below, so placements at an offset are cut
// at the right edge.
constexpr int32_t kStripWidth = 90, kStripHeight = 7;

// A strip pair as frame lists hold them: image and mask of one size. The mask rows hold
// opaque runs of every length from 1 to 24 (past the inline copies and the eight-byte
// steps) between transparent gaps of 1 to 12, shifted row by row.
struct TStrips {
  std::unique_ptr<TBitmap> Image;
  std::unique_ptr<TBitmap> Mask;
};

// The mask starts without runs; only the bytes set to 0x00 below become opaque. The fixed seed
// makes every call build the same image for the same format.
TStrips MakeStrips(TPixelFormat format, const std::vector<uint32_t>& table) {
  TStrips s{std::make_unique<TBitmap>(kStripWidth, kStripHeight, format),
            std::make_unique<TBitmap>(kStripWidth, kStripHeight, pf1bit)};
  if (format == pf8bit) s.Image->SetColorTable(table);
  std::mt19937 random(7);
  for (int32_t y = 0; y < kStripHeight; ++y) {
    // Starting at -y shifts each row's pattern one pixel further left, so runs fall at different
    // byte offsets row by row.
    int32_t x = -y;
    for (int32_t run = 1; x < kStripWidth; ++run) {
      // The run length cycles from 1 to 24: run 25 gives (25-1)%24+1 = 1 again.
      for (int32_t i = 0; i < (run - 1) % 24 + 1; ++i, ++x)
        if (x >= 0 && x < kStripWidth) SetRaw(*s.Mask, x, y, 0x00);
      // Gaps cycle too: run 1 leaves 2 pixels, run 11 leaves 12, run 12 leaves 1.
      x += run % 12 + 1;
    }
    for (int32_t x2 = 0; x2 < kStripWidth; ++x2) {
      const uint32_t v = random();
      // An 8-bit image takes the low byte as a table index. Other formats take the low 24 bits, so
      // their fourth byte is zero.
      SetRaw(*s.Image, x2, y, format == pf8bit ? v & 0xFF : v & 0x00FFFFFF);
    }
  }
  return s;
}

// The fixed seed 11 makes two calls with the same arguments produce identical bitmaps, which is
// how each test gets a "before" copy to compare with. In 32-bit the fourth byte is random too, so
// a copy that left or cleared it wrongly would show.
std::unique_ptr<TBitmap> Destination(TPixelFormat format, int32_t width, int32_t height) {
  auto dest = std::make_unique<TBitmap>(width, height, format);
  if (format == pf8bit) dest->SetColorTable(GreyTable());
  std::mt19937 random(11);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      SetRaw(*dest, x, y, format == pf8bit ? random() & 0xFF : uint32_t(random()));  // fourth byte too
  return dest;
}

// What a plain copy makes of one image pixel in the destination's format.
uint32_t Converted(const TBitmap& image, int32_t x, int32_t y, const TBitmap& dest) {
  const uint32_t raw = Raw(image, x, y);
  if (image.PixelFormat() != pf8bit) return raw;
  const auto& table = image.ColorTable();
  // An index past the end of the table reads black, as in ShortTable's 200..255.
  const uint32_t colour = raw < table.size() ? table[raw] : PixelBlack;
  if (dest.PixelFormat() == pf32bit) return colour;
  // Onto 8-bit, an equal table keeps the index as it is; any other table maps the colour to the
  // destination's nearest index.
  return table == dest.ColorTable() ? raw : dest.NearestIndex(PixelToColor(colour));
}

// Every destination pixel, one at a time.
std::vector<uint32_t> Reference(const TBitmap& before, const TBitmap& image, const TBitmap& mask,
                                const TRect& source, int32_t X, int32_t Y, const TRect& clip) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < before.Height(); ++y)
    for (int32_t x = 0; x < before.Width(); ++x) {
      // This maps a destination pixel back to its source pixel. With "part of the strip" (source
      // Left 13, X 5), destination x 5 reads source x 13.
      const int32_t sx = source.Left + x - X, sy = source.Top + y - Y;
      const bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom &&
                          sx >= source.Left && sx < source.Right && sy >= source.Top && sy < source.Bottom;
      // Only a mask byte of exactly 0xFF keeps the destination, so any other byte, 0x00 included,
      // copies.
      out.push_back(inside && Raw(mask, sx, sy) != 0xFF ? Converted(image, sx, sy, before)
                                                         : Raw(before, x, y));
    }
  return out;
}

std::vector<uint32_t> Pixels(const TBitmap& b) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) out.push_back(Raw(b, x, y));
  return out;
}

// Each channel stays in its byte for i below 200, since 199*5 = 995 would only overflow the blue
// byte at i of 52 or more; the mask keeps the value to 24 bits either way.
std::vector<uint32_t> ShortTable() {  // indices past its end read black
  std::vector<uint32_t> t;
  for (uint32_t i = 0; i < 200; ++i) t.push_back(i * 0x010305u & 0x00FFFFFF);
  return t;
}

}  // namespace

TEST(MaskedCopy, MatchesThePerPixelReferenceForEveryFormatAndClip) {
  struct Format {
    const char* name;
    TPixelFormat image, dest;
    std::vector<uint32_t> table;
  } formats[] = {
      {"8 onto 32", pf8bit, pf32bit, ShortTable()},
      {"24 onto 32", pf24bit, pf32bit, {}},
      {"32 onto 32", pf32bit, pf32bit, {}},
      {"8 onto 8, same table", pf8bit, pf8bit, GreyTable()},
      {"8 onto 8, other table", pf8bit, pf8bit, ShortTable()},
  };
  constexpr int32_t kWidth = 70, kHeight = 9;
  struct Place {
    const char* name;
    TRect source;
    int32_t x, y;
    TRect clip;
  } places[] = {
      {"whole strip cut right", {0, 0, kStripWidth, kStripHeight}, 3, 1, {0, 0, kWidth, kHeight}},
      {"part of the strip", {13, 1, 61, 6}, 5, 2, {0, 0, kWidth, kHeight}},
      {"over the top-left edges", {10, 0, 80, 7}, -9, -3, {0, 0, kWidth, kHeight}},
      {"over the bottom edge", {0, 0, 40, 7}, 20, 5, {0, 0, kWidth, kHeight}},
      {"inside a clip", {0, 0, 60, 7}, 2, 1, {7, 2, 33, 5}},
      {"a clip between runs", {0, 0, 60, 7}, 0, 0, {1, 0, 2, 9}},
      {"beside the clip", {0, 0, 20, 7}, 40, 0, {0, 0, 30, kHeight}},
  };
  for (const Format& f : formats) {
    const TStrips strips = MakeStrips(f.image, f.table);
    // The runs are read once per format and then reused by every placement, so MaskedCopy must not
    // change them.
    TMaskRuns runs;
    runs.Refresh(*strips.Mask);
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(f.name) + ", " + p.name);
      auto dest = Destination(f.dest, kWidth, kHeight);
      auto before = Destination(f.dest, kWidth, kHeight);
      ASSERT_TRUE(MaskedCopyHandles(*dest, *strips.Image));
      // This returns the destination rectangle it covered.
      const TRect drawn = MaskedCopy(*dest, p.x, p.y, p.clip, *strips.Image, p.source, runs);
      EXPECT_EQ(Pixels(*dest), Reference(*before, *strips.Image, *strips.Mask, p.source, p.x, p.y, p.clip));
      // The expected rectangle is the image's place in the destination, Bounds giving {x, y, x+w,
      // y+h}, intersected with the clip. For "over the top-left edges" that is {-9,-3,61,4} with
      // {0,0,70,9}, giving {0,0,61,4}. For "beside the clip", {40,0,60,7} misses {0,0,30,9} and an
      // empty rectangle is expected.
      TRect expected;
      if (!IntersectRect(expected, Bounds(p.x, p.y, p.source.Width(), p.source.Height()), p.clip))
        expected = TRect{};
      EXPECT_EQ(drawn, expected);
    }
  }
}

TEST(MaskedCopy, HandlesOnlyFormatsItConverts) {
  auto dest32 = MakeBitmap(2, 2, pf32bit), dest24 = MakeBitmap(2, 2, pf24bit);
  auto image8 = MakeBitmap(2, 2, pf8bit), image1 = MakeBitmap(2, 2, pf1bit);
  // Both a 1-bit image and a copy of a bitmap onto itself are refused, and so is 8-bit onto
  // 24-bit; 8-bit onto 8-bit is accepted.
  EXPECT_FALSE(MaskedCopyHandles(*dest32, *image1)) << "monochrome takes the canvas's colours";
  EXPECT_FALSE(MaskedCopyHandles(*dest24, *image8));
  EXPECT_FALSE(MaskedCopyHandles(*dest32, *dest32)) << "an image drawn onto itself";
  EXPECT_TRUE(MaskedCopyHandles(*image8, *MakeBitmap(2, 2, pf8bit)));
}

// The runs are read once and then follow the mask: rows it changed, a new mask, a new size,
// and rows written through a row pointer handed out earlier once they are announced.
TEST(MaskRuns, FollowTheMaskAfterEveryKindOfChange) {
  TStrips strips = MakeStrips(pf32bit, {});
  TMaskRuns runs;
  // Each check re-reads the runs before drawing, so what is tested is that Refresh picks up the
  // change just made.
  auto drawsLikeTheReference = [&](const TBitmap& mask) {
    const TRect whole{0, 0, kStripWidth, mask.Height()};
    auto dest = Destination(pf32bit, kStripWidth, mask.Height());
    auto before = Destination(pf32bit, kStripWidth, mask.Height());
    runs.Refresh(mask);
    MaskedCopy(*dest, 0, 0, whole, *strips.Image, whole, runs);
    return Pixels(*dest) == Reference(*before, *strips.Image, mask, whole, 0, 0, whole);
  };
  ASSERT_TRUE(drawsLikeTheReference(*strips.Mask));

  strips.Mask->Canvas().Brush().SetColor(clBlack);
  // The canvas fill is not followed by Changed, so the canvas itself must mark those rows.
  strips.Mask->Canvas().FillRect({5, 2, 40, 4});
  EXPECT_TRUE(drawsLikeTheReference(*strips.Mask)) << "rows filled through the canvas";

  SetRaw(*strips.Mask, 3, 6, 0xFF);
  strips.Mask->Changed({3, 6, 4, 7});
  EXPECT_TRUE(drawsLikeTheReference(*strips.Mask)) << "a byte written into a row, reported";

  // The row pointer is taken and the runs refreshed before the writes. The runs read here are
  // stale until Changed names the new bytes.
  uint8_t* row = strips.Mask->WritableScanLine(1);
  runs.Refresh(*strips.Mask);
  row[10] = 0xFF;
  row[11] = 0x00;
  strips.Mask->Changed({10, 1, 12, 2});
  EXPECT_TRUE(drawsLikeTheReference(*strips.Mask)) << "a row kept for writing, written later, reported";

  for (const int32_t y : {3, kStripHeight - 1}) {
    // Only every fourth pixel is opaque, giving 23 one-pixel runs on a 90-wide row, far more than
    // the starting pattern had there.
    for (int32_t x = 0; x < kStripWidth; ++x) SetRaw(*strips.Mask, x, y, x % 4 == 0 ? 0x00 : 0xFF);
    strips.Mask->Changed({0, y, kStripWidth, y + 1});
    EXPECT_TRUE(drawsLikeTheReference(*strips.Mask)) << "row " << y << " cut into many more runs";
  }

  strips.Mask->Canvas().Brush().SetColor(clWhite);
  strips.Mask->Canvas().FillRect({0, 0, kStripWidth, 1});
  // Row 0 now has no opaque byte, so it yields no runs at all.
  EXPECT_TRUE(drawsLikeTheReference(*strips.Mask)) << "the first row left without runs";

  auto other = std::make_unique<TBitmap>(kStripWidth, kStripHeight, pf1bit);
  other->Canvas().Brush().SetColor(clBlack);
  other->Canvas().FillRect({30, 0, 31, kStripHeight});
  EXPECT_TRUE(drawsLikeTheReference(*other)) << "another mask of the same size";

  // The image shrinks too, because the check copies a rectangle as tall as the mask.
  strips.Mask->SetSize(kStripWidth, 3);
  strips.Image->SetSize(kStripWidth, 3);
  EXPECT_TRUE(drawsLikeTheReference(*strips.Mask)) << "a smaller mask";
}

TEST(MaskRuns, TellRowsWithBytesOtherThanBlackAndWhite) {
  TStrips strips = MakeStrips(pf32bit, {});
  TMaskRuns runs;
  runs.Refresh(*strips.Mask);
  // TwoLevel takes a half-open row range: (4, 5) is row 4 alone.
  EXPECT_TRUE(runs.TwoLevel(0, kStripHeight));
  // 0x80 is neither black nor white, so only ranges that include row 4 report false.
  SetRaw(*strips.Mask, 50, 4, 0x80);
  strips.Mask->Changed({50, 4, 51, 5});
  runs.Refresh(*strips.Mask);
  EXPECT_FALSE(runs.TwoLevel(0, kStripHeight));
  EXPECT_FALSE(runs.TwoLevel(4, 5));
  EXPECT_TRUE(runs.TwoLevel(0, 4));
  EXPECT_TRUE(runs.TwoLevel(5, kStripHeight));
  strips.Mask->Canvas().Brush().SetColor(clWhite);
  strips.Mask->Canvas().FillRect({0, 1, kStripWidth, 3});
  runs.Refresh(*strips.Mask);
  // The rows filled white lie above row 4, and the 0x80 byte must stay on record.
  EXPECT_FALSE(runs.TwoLevel(4, 5)) << "rows changed above it";
  EXPECT_TRUE(runs.TwoLevel(0, 4));
  SetRaw(*strips.Mask, 50, 4, 0x00);
  strips.Mask->Changed({50, 4, 51, 5});
  runs.Refresh(*strips.Mask);
  EXPECT_TRUE(runs.TwoLevel(0, kStripHeight)) << "the row is plain again";
}
