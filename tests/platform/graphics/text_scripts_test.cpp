// Text beyond the primary face: characters it lacks come from another installed face,
// right-to-left lines read in their order, joining scripts join. Every comparison is of
// rendered ink: a line against the same pieces drawn one by one where they belong.

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics_test_util.h"
#include "platform/graphics/Text.h"
#include "tests/platform/graphics/FaceInstalled.h"

using namespace gfxtest;

namespace {

TFont Arial(int32_t height, bool bold = true) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(height);
  font.SetStyle(bold ? TFontStyles(fsBold) : TFontStyles(0));
  return font;
}

// A white bitmap wide enough for the texts, drawn on with a clear brush.
std::unique_ptr<TBitmap> Sheet(const TFont& font, int32_t width) {
  auto b = MakeBitmap(width, GetTextMetrics(font).Height + 8, pf32bit);
  b->Canvas().Font().Assign(&font);
  b->Canvas().Brush().SetStyle(bsClear);
  return b;
}

// One text drawn alone, 4 pixels in from the left, for glyphs that reach left of their pen.
std::vector<std::string> InkOf(const TFont& font, const std::string& text) {
  auto b = Sheet(font, TextExtentOf(font, text).cx + 8);
  b->Canvas().TextOut(4, 0, text);
  return Ink(*b);
}

bool HasInk(const std::vector<std::string>& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [](const std::string& row) { return row.find('#') != std::string::npos; });
}

// The lowest row with ink.
int32_t InkBottom(const std::vector<std::string>& rows) {
  for (int32_t y = int32_t(rows.size()) - 1; y >= 0; --y)
    if (rows[size_t(y)].find('#') != std::string::npos) return y;
  return -1;
}

// No face has a glyph for this: every face draws its box for it.
const std::string kNoGlyphAnywhere = "\xF4\x8F\xBF\xBD";  // U+10FFFD, private use

const std::string kCheck = "\xE2\x9C\x93";                   // ✓
const std::string kAyb = "\xD4\xB1";                         // Armenian capital Ա
const std::string kThree = "\xE2\x85\xA2";                  // Roman numeral Ⅲ
const std::string kBeh = "\xD8\xA8";                         // Arabic ب
const std::string kLamAlef = "\xD9\x84\xD8\xA7";             // Arabic لا, one ligature
const std::string kAlef = "\xD7\x90";                        // Hebrew א
const std::string kBet = "\xD7\x91";                         // Hebrew ב
const std::string kShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // שלום
const std::string kToda = "\xD7\xAA\xD7\x95\xD7\x93\xD7\x94";    // תודה
const std::string kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";           // 日本

}  // namespace

TEST(TextScripts, CharactersThePrimaryFaceLacksComeFromAnInstalledFace) {
  struct Case {
    const char* Name;
    std::string Text;
    TFont Font;
  };
  const Case cases[] = {
      {"check mark, bold", kCheck, Arial(-33)},
      {"check mark, regular", kCheck, Arial(-20, false)},
      {"Armenian", kAyb, Arial(-20)},
      {"Arabic", kBeh, Arial(-33)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::string> ink = InkOf(c.Font, c.Text);
    EXPECT_TRUE(HasInk(ink));
    EXPECT_NE(ink, InkOf(c.Font, kNoGlyphAnywhere)) << "drawn as the missing-glyph box";
  }
}

TEST(TextScripts, IdeographsComeFromACjkFace) {
  if (!FaceInstalledFor(U'\u65E5')) GTEST_SKIP() << "no face with CJK ideographs is installed (fonts-wqy-zenhei has them)";
  const std::vector<std::string> ink = InkOf(Arial(-33), kNihon);
  EXPECT_TRUE(HasInk(ink));
  EXPECT_NE(ink, InkOf(Arial(-33), kNoGlyphAnywhere + kNoGlyphAnywhere));
}

TEST(TextScripts, LinesKeepThePrimaryFacesCellAndBaseline) {
  const std::string mixed = "Ring " + kCheck + " " + kShalom + " " + kBeh + kBeh + " " + kNihon;
  EXPECT_EQ(TextExtentOf(Arial(-20), mixed).cy, 24);
  EXPECT_EQ(TextExtentOf(Arial(-33), mixed).cy, 38);
  // The numeral stands on the line like H, though it comes from a face with other metrics.
  for (const TFont& font : {Arial(-20), Arial(-33)})
    EXPECT_EQ(InkBottom(InkOf(font, kThree)), InkBottom(InkOf(font, "H")));
}

// A line drawn whole must equal its pieces drawn alone, each at the place its visual order
// gives it.
struct TPiece {
  std::string Text;
  int32_t X;
};

void ExpectLineIsPieces(const TFont& font, const std::string& line, const std::vector<TPiece>& pieces) {
  const int32_t width = TextExtentOf(font, line).cx + 8;
  auto whole = Sheet(font, width);
  whole->Canvas().TextOut(4, 0, line);
  auto composed = Sheet(font, width);
  for (const TPiece& piece : pieces) composed->Canvas().TextOut(4 + piece.X, 0, piece.Text);
  EXPECT_EQ(Ink(*whole), Ink(*composed));
}

TEST(TextScripts, RightToLeftLinesAreOrderedByTheBidiAlgorithm) {
  const TFont font = Arial(-33);
  const auto w = [&](const std::string& text) { return TextExtentOf(font, text).cx; };
  const int32_t space = w(" ");
  {
    SCOPED_TRACE("Hebrew reads from the right: alef right of bet");
    ExpectLineIsPieces(font, kAlef + kBet, {{kBet, 0}, {kAlef, w(kBet)}});
  }
  {
    SCOPED_TRACE("a Latin number inside a Hebrew line keeps its place and its own order");
    const std::string inner = "ext. 1234";
    ExpectLineIsPieces(font, kShalom + " " + inner + " " + kToda,
                       {{kToda, 0},
                        {inner, w(kToda) + space},
                        {kShalom, w(kToda) + space + w(inner) + space}});
  }
  {
    SCOPED_TRACE("a Hebrew word inside a Latin line");
    ExpectLineIsPieces(font, "Ring " + kAlef + kBet + " now",
                       {{"Ring ", 0}, {kBet, w("Ring ")}, {kAlef, w("Ring ") + w(kBet)},
                        {" now", w("Ring ") + w(kAlef + kBet)}});
  }
}

TEST(TextScripts, ArabicLettersJoin) {
  const TFont font = Arial(-33);
  const int32_t isolated = TextExtentOf(font, kBeh).cx;
  auto line = Sheet(font, 3 * isolated + 8);
  line->Canvas().TextOut(4, 0, kBeh + kBeh + kBeh);
  auto apart = Sheet(font, 3 * isolated + 8);
  for (int32_t i = 0; i < 3; ++i) apart->Canvas().TextOut(4 + i * isolated, 0, kBeh);
  EXPECT_NE(Ink(*line), Ink(*apart)) << "three isolated forms side by side";
  EXPECT_LT(TextExtentOf(font, kBeh + kBeh + kBeh).cx, 3 * isolated) << "joined forms are narrower";
}

TEST(TextScripts, CutsFallBetweenGlyphClusters) {
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<size_t> Starts;
  };
  const std::string acute = "\xCC\x81";  // combining acute accent
  const Case cases[] = {
      {"Latin: every character", "Ab\xC3\xA9", {0, 1, 2}},
      {"an accent stays with its letter", "e" + acute + "x", {0, 3}},
      {"two accents on a letter from a fallback face", kAyb + acute + acute + "a", {0, 6}},
      {"lam and alef make one ligature", kLamAlef + kBeh, {0, 4}},
      {"right to left: logical order", kAlef + kBet, {0, 2}},
      {"fallback between plain letters", "a" + kCheck + "b", {0, 1, 4}},
      {"bad UTF-8 bytes stand for themselves", "a\xFF\xC3", {0, 1, 2}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GlyphClusterStarts(Arial(-33), c.Text), c.Starts);
  }
}
