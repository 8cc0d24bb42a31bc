// The transparent draw against the raster copies that define it, done by hand: whichever way
// it draws (one copy of the mask's runs, mirrored or not, or the copies themselves), every
// pixel must come out as theirs.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/TransparentDraw.h"

using namespace gfxtest;

namespace {

constexpr int32_t kWidth = 40, kHeight = 9;

// Image and mask of one size; the mask's rows hold runs of many lengths, shifted row by row,
// and the image has colour under white mask pixels too.
struct TPair {
  std::unique_ptr<TBitmap> Image;
  std::unique_ptr<TBitmap> Mask;
};

std::vector<uint32_t> BlackFirstWhiteLast() {
  std::vector<uint32_t> t(256);
  for (uint32_t i = 0; i < 256; ++i) t[i] = i == 255 ? PixelWhite : (i * 0x030507u) & 0x00FFFFFF;
  t[0] = PixelBlack;
  return t;
}

TPair MakePair(TPixelFormat format, const std::vector<uint32_t>& table) {
  TPair p{std::make_unique<TBitmap>(kWidth, kHeight, format), std::make_unique<TBitmap>(kWidth, kHeight, pf1bit)};
  if (format == pf8bit) p.Image->SetColorTable(table);
  std::mt19937 random(3);
  for (int32_t y = 0; y < kHeight; ++y) {
    int32_t x = -y;
    for (int32_t run = 1; x < kWidth; ++run) {
      for (int32_t i = 0; i < run % 9 + 1; ++i, ++x)
        if (x >= 0 && x < kWidth) SetRaw(*p.Mask, x, y, 0x00);
      x += run % 5 + 1;
    }
    for (int32_t x2 = 0; x2 < kWidth; ++x2) {
      const uint32_t v = random();
      SetRaw(*p.Image, x2, y, format == pf8bit ? v & 0xFF : v & 0x00FFFFFF);
    }
  }
  return p;
}

std::unique_ptr<TBitmap> MakeCanvas(TPixelFormat format) {
  auto dest = std::make_unique<TBitmap>(kWidth + 10, kHeight + 6, format);
  if (format == pf8bit) dest->SetColorTable(BlackFirstWhiteLast());
  std::mt19937 random(5);
  for (int32_t y = 0; y < dest->Height(); ++y)
    for (int32_t x = 0; x < dest->Width(); ++x)
      SetRaw(*dest, x, y, format == pf8bit ? random() & 0xFF : random() & 0x00FFFFFF);
  return dest;
}

// The definition: the mask ANDed on; for KeepCanvas the image cut along the inverted mask in
// a copy of its own, then ORed on.
void ByCopies(TCanvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h, TBitmap& image, const TRect& source,
              TBitmap& mask, int32_t maskX, int32_t maskY, TMaskClear clear) {
  StretchBlt(canvas, x, y, w, h, &mask.Canvas(), maskX, maskY, source.Width(), source.Height(), SRCAND);
  TBitmap cut;
  cut.Assign(&image);
  if (clear == TMaskClear::KeepCanvas) {
    TBitmap inverse;
    inverse.Assign(&mask);
    BitBlt(inverse.Canvas(), 0, 0, inverse.Width(), inverse.Height(), nullptr, 0, 0, DSTINVERT);
    BitBlt(cut.Canvas(), source.Left, source.Top, source.Width(), source.Height(), &inverse.Canvas(), maskX, maskY,
           SRCAND);
  }
  StretchBlt(canvas, x, y, w, h, &cut.Canvas(), source.Left, source.Top, source.Width(), source.Height(),
             SRCPAINT);
}

std::vector<uint32_t> Pixels(const TBitmap& b) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) out.push_back(Raw(b, x, y));
  return out;
}

}  // namespace

TEST(TransparentDraw, GivesTheRasterCopiesPixelsEveryWay) {
  struct Format {
    const char* name;
    TPixelFormat image, canvas;
    std::vector<uint32_t> table;
  } formats[] = {
      {"8 onto 32, black first and white last", pf8bit, pf32bit, BlackFirstWhiteLast()},
      {"8 onto 32, any table", pf8bit, pf32bit, GreyTable()},
      {"24 onto 32", pf24bit, pf32bit, {}},
      {"32 onto 32", pf32bit, pf32bit, {}},
      {"8 onto 8", pf8bit, pf8bit, BlackFirstWhiteLast()},
      {"32 onto 24, copies only", pf32bit, pf24bit, {}},
  };
  const TRect whole{0, 0, kWidth, kHeight};
  struct Place {
    const char* name;
    int32_t x, y, w, h;
    TRect source;
    TRect clip;
  } places[] = {
      {"at its size", 3, 2, kWidth, kHeight, whole, {}},
      {"a part, clipped", 1, 1, 30, 6, {5, 2, 35, 8}, {4, 2, 20, 5}},
      {"mirrored across", 3 + kWidth, 2, -kWidth, kHeight, whole, {}},
      {"mirrored down", 3, 2 + kHeight, kWidth, -kHeight, whole, {}},
      {"mirrored both ways, clipped", 45, 12, -30, -6, {5, 2, 35, 8}, {10, 3, 41, 10}},
      {"over the canvas's edges, mirrored", 12, -3, -kWidth, kHeight, whole, {}},
      {"scaled", 2, 1, 47, 13, whole, {}},
  };
  for (const TMaskClear clear : {TMaskClear::OrImage, TMaskClear::KeepCanvas}) {
    for (const Format& f : formats) {
      TPair pair = MakePair(f.image, f.table);
      TTransparentDraw draw;
      for (const Place& p : places) {
        SCOPED_TRACE(std::string(clear == TMaskClear::OrImage ? "OR, " : "cut, ") + f.name + ", " + p.name);
        auto expected = MakeCanvas(f.canvas);
        auto drawn = MakeCanvas(f.canvas);
        if (!p.clip.IsEmpty()) {
          expected->Canvas().SetClipRect(p.clip);
          drawn->Canvas().SetClipRect(p.clip);
        }
        ByCopies(expected->Canvas(), p.x, p.y, p.w, p.h, *pair.Image, p.source, *pair.Mask, p.source.Left,
                 p.source.Top, clear);
        draw.Draw(drawn->Canvas(), p.x, p.y, p.w, p.h, *pair.Image, p.source, *pair.Mask, p.source.Left,
                  p.source.Top, clear);
        ASSERT_EQ(Pixels(*drawn), Pixels(*expected));
      }
    }
  }
}

// The letters' mask lies at the origin while the image is a whole picture: the part under the
// mask, and where the mask reaches past the picture its black pixels turn the canvas black.
TEST(TransparentDraw, CutsAPartOfALargerImageAlongAMaskOfItsOwn) {
  TPair pair = MakePair(pf32bit, {});
  auto mask = std::make_unique<TBitmap>(12, 5, pf1bit);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = (y % 2); x < 12; x += 2) SetRaw(*mask, x, y, 0x00);
  for (const TPoint at : {TPoint{4, 2}, TPoint{kWidth - 7, kHeight - 3}, TPoint{-3, -1}}) {
    SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
    auto expected = MakeCanvas(pf32bit);
    auto drawn = MakeCanvas(pf32bit);
    const TRect source = Bounds(at.X, at.Y, 12, 5);
    // By hand: only the part inside the picture can be cut and ORed on.
    BitBlt(expected->Canvas(), 1, 1, 12, 5, &mask->Canvas(), 0, 0, SRCAND);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        const int32_t sx = at.X + x, sy = at.Y + y;
        if (Raw(*mask, x, y) == 0x00 && sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight)
          SetRaw(*expected, 1 + x, 1 + y, Raw(*pair.Image, sx, sy));
      }
    TTransparentDraw draw;
    draw.Draw(drawn->Canvas(), 1, 1, 12, 5, *pair.Image, source, *mask, 0, 0, TMaskClear::KeepCanvas);
    EXPECT_EQ(Pixels(*drawn), Pixels(*expected));
  }
}

// What the draw keeps between draws must follow the bitmaps: a new colour table, a mask
// changed in place, and a canvas with other colours, which the mask meets through them. The
// mask itself is never written, so its runs survive every draw.
TEST(TransparentDraw, FollowsChangesBetweenDraws) {
  TPair pair = MakePair(pf8bit, BlackFirstWhiteLast());
  TTransparentDraw draw;
  const TRect whole{0, 0, kWidth, kHeight};
  auto check = [&](const char* step, TColor bk) {
    SCOPED_TRACE(step);
    auto expected = MakeCanvas(pf32bit);
    auto drawn = MakeCanvas(pf32bit);
    expected->Canvas().SetBkColor(bk);
    drawn->Canvas().SetBkColor(bk);
    ByCopies(expected->Canvas(), 0, 0, kWidth, kHeight, *pair.Image, whole, *pair.Mask, 0, 0,
             TMaskClear::KeepCanvas);
    const uint64_t maskChanges = pair.Mask->ChangeCount();
    draw.Draw(drawn->Canvas(), 0, 0, kWidth, kHeight, *pair.Image, whole, *pair.Mask, 0, 0, TMaskClear::KeepCanvas);
    EXPECT_EQ(Pixels(*drawn), Pixels(*expected));
    EXPECT_EQ(pair.Mask->ChangeCount(), maskChanges) << "the draw wrote into the mask";
  };
  check("first draw", clWhite);
  std::vector<uint32_t> table = BlackFirstWhiteLast();
  for (size_t i = 1; i < 255; ++i) table[i] ^= 0x00FF00FF;
  pair.Image->SetColorTable(table);
  check("another colour table", clWhite);
  pair.Mask->Canvas().Brush().SetColor(clBlack);
  pair.Mask->Canvas().FillRect({0, 2, kWidth, 4});
  check("a band of the mask blackened", clWhite);
  check("a canvas whose background is not white", clRed);
}
