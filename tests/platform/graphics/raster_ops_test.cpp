// The raster operations combine destination and source bit by bit, on every format.

#include <gtest/gtest.h>

#include <functional>

#include "graphics_test_util.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

struct RopCase {
  TRasterOp Rop;
  const char* Name;
  std::function<uint32_t(uint32_t d, uint32_t s, uint32_t ones)> Expect;
};

const std::vector<RopCase>& AllRops() {
  static const std::vector<RopCase> cases = {
      {BLACKNESS, "BLACKNESS", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {DSTINVERT, "DSTINVERT", [](uint32_t d, uint32_t, uint32_t ones) { return ~d & ones; }},
      {SRCINVERT, "SRCINVERT", [](uint32_t d, uint32_t s, uint32_t) { return d ^ s; }},
      {SRCAND, "SRCAND", [](uint32_t d, uint32_t s, uint32_t) { return d & s; }},
      {SRCCOPY, "SRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return s; }},
      {SRCPAINT, "SRCPAINT", [](uint32_t d, uint32_t s, uint32_t) { return d | s; }},
      {WHITENESS, "WHITENESS", [](uint32_t, uint32_t, uint32_t ones) { return ones; }},
  };
  return cases;
}

// Destination and source element pairs per format: all four black/white combinations and,
// where the format has more than one bit, patterns that tell the bitwise operations apart.
std::vector<std::pair<uint32_t, uint32_t>> PairsFor(TPixelFormat f) {
  const uint32_t o = Ones(f);
  std::vector<std::pair<uint32_t, uint32_t>> pairs = {{0, 0}, {0, o}, {o, 0}, {o, o}};
  if (f == pf8bit) pairs.push_back({0xAA, 0xCC});
  if (f == pf24bit || f == pf32bit) pairs.push_back({0x00AA33CC, 0x00CC5A0F});
  return pairs;
}

}  // namespace

TEST(RasterOps, TruthTableOfEveryOperationOnEveryFormat) {
  for (TPixelFormat f : {pf1bit, pf8bit, pf24bit, pf32bit}) {
    const auto pairs = PairsFor(f);
    const int32_t n = int32_t(pairs.size());
    for (const RopCase& rop : AllRops()) {
      // Both bitmaps share one colour table, so 8-bit operations work on the indices.
      auto dst = MakeBitmap(n, 1, f);
      auto src = MakeBitmap(n, 1, f);
      for (int32_t i = 0; i < n; ++i) {
        SetRaw(*dst, i, 0, pairs[i].first);
        SetRaw(*src, i, 0, pairs[i].second);
      }
      BitBlt(dst->Canvas(), 0, 0, n, 1, &src->Canvas(), 0, 0, rop.Rop);
      for (int32_t i = 0; i < n; ++i) {
        const auto [d, s] = pairs[i];
        EXPECT_EQ(Raw(*dst, i, 0), rop.Expect(d, s, Ones(f)))
            << rop.Name << " on " << FormatName(f) << " d=" << std::hex << d << " s=" << s;
      }
    }
  }
}

// Black and white read the same in every format (with the default background and text
// colours, and a table with black first and white last), so across formats every operation
// must give the same black and white results as within one.
TEST(RasterOps, TruthTableAcrossFormats) {
  const TPixelFormat formats[] = {pf1bit, pf8bit, pf24bit, pf32bit};
  for (TPixelFormat from : formats)
    for (TPixelFormat to : formats) {
      if (from == to) continue;
      for (const RopCase& rop : AllRops()) {
        auto dst = MakeBitmap(4, 1, to);
        auto src = MakeBitmap(4, 1, from);
        for (int32_t i = 0; i < 4; ++i) {
          SetRaw(*dst, i, 0, i & 2 ? Ones(to) : 0);
          SetRaw(*src, i, 0, i & 1 ? Ones(from) : 0);
        }
        BitBlt(dst->Canvas(), 0, 0, 4, 1, &src->Canvas(), 0, 0, rop.Rop);
        for (int32_t i = 0; i < 4; ++i) {
          const uint32_t expected = rop.Expect(i & 2 ? 1 : 0, i & 1 ? 1 : 0, 1);
          EXPECT_EQ(dst->PixelColor(i, 0), expected ? clWhite : clBlack)
              << rop.Name << " " << FormatName(from) << " onto " << FormatName(to) << " d="
              << (i >> 1) << " s=" << (i & 1);
        }
      }
    }
}

TEST(RasterOps, StretchedCopiesCombineTheSameWay) {
  // Source 2x1 (white, black) doubled onto a 4x1 destination of (black, white, black, white).
  for (const RopCase& rop : AllRops()) {
    auto dst = MakeBitmap(4, 1, pf32bit);
    auto src = MakeBitmap(2, 1, pf32bit);
    for (int32_t i = 0; i < 4; ++i) SetRaw(*dst, i, 0, i % 2 ? PixelWhite : PixelBlack);
    SetRaw(*src, 0, 0, PixelWhite);
    SetRaw(*src, 1, 0, PixelBlack);
    StretchBlt(dst->Canvas(), 0, 0, 4, 1, &src->Canvas(), 0, 0, 2, 1, rop.Rop);
    for (int32_t i = 0; i < 4; ++i) {
      const uint32_t d = i % 2 ? PixelWhite : PixelBlack;
      const uint32_t s = i < 2 ? PixelWhite : PixelBlack;
      EXPECT_EQ(Raw(*dst, i, 0), rop.Expect(d, s, PixelWhite)) << rop.Name << " pixel " << i;
    }
  }
}

TEST(RasterOps, OperationsWithoutSourceIgnoreAMissingOne) {
  auto dst = MakeBitmap(3, 1, pf32bit);
  SetRaw(*dst, 1, 0, 0x00123456);
  BitBlt(dst->Canvas(), 1, 0, 1, 1, nullptr, 0, 0, DSTINVERT);
  EXPECT_EQ(Raw(*dst, 1, 0), 0x00EDCBA9u);
  EXPECT_EQ(Raw(*dst, 0, 0), PixelWhite);
  // An operation that needs a source draws nothing without one.
  BitBlt(dst->Canvas(), 0, 0, 3, 1, nullptr, 0, 0, SRCCOPY);
  EXPECT_EQ(Raw(*dst, 0, 0), PixelWhite);
}

TEST(RasterOps, CanvasCopiesUseTheCopyMode) {
  auto dst = MakeBitmap(2, 1, pf32bit);
  auto src = MakeBitmap(2, 1, pf32bit);
  SetRaw(*dst, 0, 0, 0x000000FF);
  SetRaw(*src, 0, 0, 0x0000FF00);
  dst->Canvas().SetCopyMode(cmSrcPaint);
  dst->Canvas().Draw(0, 0, *src);
  EXPECT_EQ(Raw(*dst, 0, 0), 0x0000FFFFu);
  dst->Canvas().SetCopyMode(cmSrcAnd);
  dst->Canvas().CopyRect(Rect(0, 0, 1, 1), src->Canvas(), Rect(0, 0, 1, 1));
  EXPECT_EQ(Raw(*dst, 0, 0), 0x0000FF00u);
}

TEST(RasterOps, CopyWithinOneBitmapTakesTheSourceAsItWasBefore) {
  // Moving a strip's right part left over itself, as giving back a frame's strip area does.
  auto b = MakeBitmap(6, 1, pf8bit);
  for (int32_t x = 0; x < 6; ++x) SetRaw(*b, x, 0, uint32_t(10 + x));
  BitBlt(b->Canvas(), 0, 0, 4, 1, &b->Canvas(), 2, 0, SRCCOPY);
  std::vector<uint32_t> row;
  for (int32_t x = 0; x < 6; ++x) row.push_back(Raw(*b, x, 0));
  EXPECT_EQ(row, (std::vector<uint32_t>{12, 13, 14, 15, 14, 15}));
  // And rightwards, where a naive left-to-right loop would smear the first pixel.
  BitBlt(b->Canvas(), 1, 0, 5, 1, &b->Canvas(), 0, 0, SRCCOPY);
  row.clear();
  for (int32_t x = 0; x < 6; ++x) row.push_back(Raw(*b, x, 0));
  EXPECT_EQ(row, (std::vector<uint32_t>{12, 12, 13, 14, 15, 14}));
}
