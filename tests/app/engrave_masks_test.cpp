// The masks of the engraving and the sentence's covered draw. The draw is held against the
// three raster copies it stands for, run through the graphics layer on random pictures.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/TolvgetpMasks.h"
#include "app/Tolvsent.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"
#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;

TEST(EngraveMasks, MakeMaskWhitensTheColourAndKeepsTheSourceBackground) {
  struct Case {
    const char* Name;
    TPixelFormat Format;
    TColor Color;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"white of a palette picture", pf8bit, clWhite, {"W..W", ".WW."}},
      {"red of a colour picture", pf32bit, clRed, {"..W.", "...."}},
      {"a colour the picture lacks", pf24bit, clLime, {"....", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = Picture({"WBRW", "gWWB"}, c.Format);
    source->Canvas().SetBkColor(clYellow);
    TBitmap mask(7, 9, pf32bit);  // an old mask of another size and format
    MakeMask(*source, mask, c.Color);
    EXPECT_TRUE(mask.Monochrome());
    EXPECT_EQ(Read(mask), c.Expected);
    EXPECT_EQ(source->Canvas().BkColor(), clYellow);
  }
}

TEST(EngraveMasks, InvertBitmapInvertsInPlaceAndKeepsTheCopyMode) {
  auto mono = Picture({"W.", ".W"}, pf1bit);
  auto colour = Picture({"WB", ".Y"}, pf32bit);
  for (TBitmap* bitmap : {mono.get(), colour.get()}) bitmap->Canvas().SetCopyMode(cmSrcAnd);
  InvertBitmap(*mono);
  InvertBitmap(*colour);
  EXPECT_EQ(Read(*mono), (std::vector<std::string>{".W", "W."}));
  EXPECT_EQ(Read(*colour), (std::vector<std::string>{".Y", "WB"}));
  EXPECT_EQ(mono->Canvas().CopyMode(), cmSrcAnd);
  EXPECT_EQ(colour->Canvas().CopyMode(), cmSrcAnd);
}

TEST(EngraveMasks, FillLetterBackgroundTakesTheBackgroundUnderTheLetters) {
  // Device colours, where white is all ones, as the scene's palette has it in its last entry.
  auto background = Picture({"RGBYRG", "GBYRGB", "BYRGBY", "YRGBYR"}, pf32bit);
  auto mask = Picture({"W..W", ".W.."}, pf1bit);  // black: the letters
  auto dest = Picture(Fill(4, 2, 'W'), pf32bit);
  const auto maskBefore = Read(*mask);
  FillLetterBackground(*dest, *background, *mask, 1, 2);
  // Row 0 of dest lies over background row 2 from column 1, row 1 over row 3.
  EXPECT_EQ(Read(*dest), (std::vector<std::string>{"WRGW", "RWBY"}));
  EXPECT_EQ(Read(*mask), maskBefore);
}

// The fill copies out only the part of the background under the letters; it must give what
// the masked copies give on a copy of the whole picture, also where the slot reaches past
// the picture's edges and on a palette picture, whose mask meets its colour table.
TEST(EngraveMasks, FillLetterBackgroundMatchesCopiesOfTheWholePicture) {
  struct Case {
    const char* Name;
    TPixelFormat Format;
    int32_t X, Y;
  };
  const Case cases[] = {
      {"inside, device colours", pf32bit, 1, 1},
      {"inside, palette", pf8bit, 2, 0},
      {"past the right and bottom edges", pf8bit, 4, 3},
      {"before the left and top edges", pf32bit, -2, -1},
      {"wholly outside", pf8bit, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto background = Picture({"RGBYRG", "GBYRGB", "BYRGBY", "YRGBYR"}, c.Format);
    auto mask = Picture({"W..W", ".W.."}, pf1bit);
    auto expected = Picture({"YYYY", "gggg"}, pf32bit);
    {  // the masked copies on a copy of the whole picture
      BitBlt(expected->Canvas(), 0, 0, 4, 2, &mask->Canvas(), 0, 0, SRCAND);
      InvertBitmap(*mask);
      TBitmap whole;
      whole.Assign(background.get());
      BitBlt(whole.Canvas(), c.X, c.Y, 4, 2, &mask->Canvas(), 0, 0, SRCAND);
      InvertBitmap(*mask);
      BitBlt(expected->Canvas(), 0, 0, 4, 2, &whole.Canvas(), c.X, c.Y, SRCPAINT);
    }
    auto dest = Picture({"YYYY", "gggg"}, pf32bit);
    const auto backgroundBefore = Read(*background);
    FillLetterBackground(*dest, *background, *mask, c.X, c.Y);
    EXPECT_EQ(Colours(*dest, dest->BoundsRect()), Colours(*expected, expected->BoundsRect()));
    EXPECT_EQ(Read(*background), backgroundBefore);
  }
}

// ---------------------------------------------------------------------------------------------
// The sentence's draw

class SentenceDraw : public SpriteScene {
 protected:
  SentenceDraw() { Sentence = new TSentence(Form, Box, 1); }

  // The three copies the covered draw stands for, with a scratch copy of the face.
  static void ReferenceDraw(TCanvas& canvas, int32_t x, int32_t y, TFrameList& list) {
    TBitmap& mask = list.MaskStrip();
    const TCopyMode saved = canvas.CopyMode();
    canvas.SetCopyMode(cmSrcAnd);
    canvas.Draw(x, y, mask);
    InvertBitmap(mask);
    TBitmap temp;
    temp.Assign(&list.ImageStrip());
    temp.Canvas().SetCopyMode(cmSrcAnd);
    temp.Canvas().Draw(0, 0, mask);
    InvertBitmap(mask);
    canvas.SetCopyMode(cmSrcPaint);
    canvas.Draw(x, y, temp);
    canvas.SetCopyMode(saved);
  }

  std::vector<uint32_t> RandomTable() {
    std::vector<uint32_t> table(256);
    for (uint32_t& entry : table) entry = Random() & PixelWhite;
    table[Random() % 256] = PixelWhite;
    table[Random() % 256] = PixelBlack;
    return table;
  }

  void FillRandom(TBitmap& bitmap) {
    const int32_t bytes = bitmap.Width() * TBitmap::BytesPerPixel(bitmap.PixelFormat());
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      uint8_t* row = bitmap.WritableScanLine(y);
      for (int32_t i = 0; i < bytes; ++i) row[i] = uint8_t(Random());
      if (bitmap.PixelFormat() == pf32bit) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) row[4 * x + 3] = 0;
      }
    }
  }

  // A face of random palette colours and a random cover in the sentence's frame list.
  void MakeSentenceFrame(int32_t width, int32_t height, std::vector<uint32_t> table = {}) {
    TBitmap face(width, height, pf8bit);
    face.SetColorTable(table.empty() ? RandomTable() : std::move(table));
    FillRandom(face);
    Sentence->FrameList().Clear();
    Sentence->FrameList().AddFrame("VEMO", face);
    Sentence->SetFrameIndex(0);
    TBitmap& cover = Sentence->FrameList().MaskStrip();
    for (int32_t y = 0; y < cover.Height(); ++y) {
      for (int32_t x = 0; x < cover.Width(); ++x) cover.WritableScanLine(y)[x] = (Random() & 1) ? 0xFF : 0x00;
    }
    cover.Changed();
  }

  static std::vector<uint8_t> Bytes(const TBitmap& bitmap) {
    std::vector<uint8_t> bytes;
    const int32_t n = bitmap.Width() * TBitmap::BytesPerPixel(bitmap.PixelFormat());
    for (int32_t y = 0; y < bitmap.Height(); ++y) bytes.insert(bytes.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + n);
    return bytes;
  }

  uint32_t Random() { return uint32_t(Generator()); }

  std::mt19937 Generator{20261216};
  TSentence* Sentence;
};

TEST_F(SentenceDraw, EqualsTheThreeRasterCopiesOnEveryCanvas) {
  enum class Palette { None, Face, Other };
  struct CanvasKind {
    const char* Name;
    TPixelFormat Format;
    Palette Table;
  };
  const CanvasKind kinds[] = {
      {"32-bit", pf32bit, Palette::None},
      {"8-bit, the face's palette", pf8bit, Palette::Face},
      {"8-bit, another palette", pf8bit, Palette::Other},
      {"24-bit", pf24bit, Palette::None},
  };
  const TPoint places[] = {{3, 2}, {0, 0}, {-4, -3}, {12, 9}, {-20, 4}};
  // No clip, a clip inside, a single pixel, an empty clip.
  const std::optional<TRect> clips[] = {std::nullopt, TRect{2, 1, 11, 8}, TRect{5, 5, 6, 6}, TRect{7, 3, 7, 9}};
  const std::pair<TColor, TColor> colours[] = {{clWhite, clBlack}, {clRed, clBlue}};

  for (int round = 0; round < 4; ++round) {
    MakeSentenceFrame(9 + round, 7 - round);
    const TBitmap& face = Sentence->FrameList().ImageStrip();
    const auto coverBefore = Bytes(Sentence->FrameList().MaskStrip());
    for (const CanvasKind& kind : kinds) {
      for (const TPoint& place : places) {
        for (const std::optional<TRect>& clip : clips) {
          for (const auto& [bk, text] : colours) {
            SCOPED_TRACE(std::string(kind.Name) + " at " + std::to_string(place.X) + "," +
                         std::to_string(place.Y) + (clip ? " clipped to " + std::to_string(clip->Left) + "," +
                                                     std::to_string(clip->Top) : std::string(" unclipped")) +
                         " round " + std::to_string(round));
            TBitmap expected(16, 12, kind.Format);
            if (kind.Table != Palette::None) {
              expected.SetColorTable(kind.Table == Palette::Face ? face.ColorTable() : RandomTable());
            }
            FillRandom(expected);
            TBitmap actual;
            actual.Assign(&expected);
            for (TBitmap* target : {&expected, &actual}) {
              TCanvas& canvas = target->Canvas();
              if (clip) canvas.SetClipRect(*clip);
              canvas.SetBkColor(bk);
              canvas.SetTextColor(text);
              canvas.SetCopyMode(cmSrcInvert);
            }
            ReferenceDraw(expected.Canvas(), place.X, place.Y, Sentence->FrameList());
            Sentence->DrawTo(actual.Canvas(), place.X - 50, place.Y - 40, TRect{50, 40, 60, 60});
            ASSERT_EQ(Bytes(actual), Bytes(expected));
            EXPECT_EQ(actual.Canvas().CopyMode(), cmSrcInvert);
          }
        }
      }
    }
    EXPECT_EQ(Bytes(Sentence->FrameList().MaskStrip()), coverBefore);
  }
}

// With the scene's colours (black first and white last in the palette, a canvas with white
// background and black text) the draw is one masked copy of the face: still the three copies'
// pixels, also after the cover changed between draws and with a cover byte that is neither
// black nor white.
TEST_F(SentenceDraw, WithTheScenesColoursStillEqualsTheThreeCopies) {
  std::vector<uint32_t> table = RandomTable();
  table.front() = PixelBlack;
  table.back() = PixelWhite;
  for (uint32_t i = 1; i < 255; ++i)
    if (table[i] == PixelBlack || table[i] == PixelWhite) table[i] = 0x00808080;
  MakeSentenceFrame(23, 6, table);
  TBitmap& cover = Sentence->FrameList().MaskStrip();
  const std::function<void()> changes[] = {
      [] {},
      [&] {
        std::memset(cover.WritableScanLine(2) + 4, 0x00, 15);
        cover.Changed({4, 2, 19, 3});
      },
      [&] {
        cover.WritableScanLine(4)[7] = 0x80;
        cover.Changed({7, 4, 8, 5});
      },
  };
  const std::optional<TRect> clips[] = {std::nullopt, TRect{2, 1, 19, 5}};
  for (size_t step = 0; step < std::size(changes); ++step) {
    changes[step]();
    for (TPixelFormat format : {pf32bit, pf8bit}) {
      for (const std::optional<TRect>& clip : clips) {
        SCOPED_TRACE("change " + std::to_string(step) + (format == pf8bit ? ", 8-bit" : ", 32-bit") +
                     (clip ? ", clipped" : ""));
        TBitmap expected(26, 8, format);
        if (format == pf8bit) expected.SetColorTable(table);
        FillRandom(expected);
        TBitmap actual;
        actual.Assign(&expected);
        for (TBitmap* target : {&expected, &actual}) {
          if (clip) target->Canvas().SetClipRect(*clip);
        }
        ReferenceDraw(expected.Canvas(), 1, 1, Sentence->FrameList());
        Sentence->DrawTo(actual.Canvas(), 1, 1, TRect{});
        EXPECT_EQ(Bytes(actual), Bytes(expected));
      }
    }
  }
}

// The box hands its corner on the form as the origin; the sentence is placed from there, by
// the masked copy (the scene's colours) and the copies alike.
TEST_F(SentenceDraw, InABoxAwayFromTheFormsCornerIsDrawnWhereTheBoxPutsIt) {
  std::vector<uint32_t> scenes = RandomTable();
  scenes.front() = PixelBlack;
  scenes.back() = PixelWhite;
  for (uint32_t i = 1; i < 255; ++i)
    if (scenes[i] == PixelBlack || scenes[i] == PixelWhite) scenes[i] = 0x00808080;
  for (const std::vector<uint32_t>& table : {scenes, RandomTable()}) {
    MakeSentenceFrame(6, 4, table);
    Sentence->Show("VEMO");
    Sentence->MoveTo(3, 2);
    Box->RedrawArea({0, 0, 80, 50}, 1);
    // What the copies make of it over the box's grey picture.
    auto expected = Picture(Fill(6, 4, 'g'), pf32bit);
    ReferenceDraw(expected->Canvas(), 0, 0, Sentence->FrameList());
    EXPECT_EQ(Colours(Form->Surface(), Bounds(kBoxLeft + 3, kBoxTop + 2, 6, 4)), Colours(*expected));
  }
}

TEST_F(SentenceDraw, ABlowShowsAtTheNextDraw) {
  // The scene's palette has black first and white last, and no other black or white.
  std::vector<uint32_t> table(256);
  for (uint32_t i = 1; i < 255; ++i) table[i] = i << 16 | i << 8 | (255 - i);
  table.front() = PixelBlack;
  table.back() = PixelWhite;
  MakeSentenceFrame(6, 4, table);
  TBitmap& cover = Sentence->FrameList().MaskStrip();
  for (int32_t y = 0; y < 4; ++y) std::memset(cover.WritableScanLine(y), 0xFF, 6);
  cover.Changed();
  TBitmap canvas(6, 4, pf32bit);
  const auto before = Bytes(canvas);
  Sentence->DrawTo(canvas.Canvas(), 0, 0, TRect{});
  EXPECT_EQ(Bytes(canvas), before);  // all covered: the canvas shows

  cover.WritableScanLine(2)[3] = 0x00;
  cover.Changed({3, 2, 4, 3});
  Sentence->DrawTo(canvas.Canvas(), 0, 0, TRect{});
  const uint8_t index = Sentence->FrameList().ImageStrip().ScanLine(2)[3];
  EXPECT_EQ(canvas.PixelColor(3, 2), PixelToColor(table[index]));

  // Once the line is done and its list emptied, nothing is drawn, whatever the strips hold.
  TBitmap untouched(6, 4, pf32bit);
  const auto blank = Bytes(untouched);
  Sentence->FrameList().Clear();
  Sentence->DrawTo(untouched.Canvas(), 0, 0, TRect{});
  EXPECT_EQ(Bytes(untouched), blank);
}

}  // namespace
