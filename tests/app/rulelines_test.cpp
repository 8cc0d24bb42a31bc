// The rule-lines file: its lines, its line ends and code pages, the fall-back texts when it
// cannot be read, files that are not text at all, and the width cut of a text.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/TextCodec.h"
#include "tests/app/RuleLinesTestSupport.h"

namespace {

struct ParseCase {
  const char* Name;
  std::string Bytes;
  std::string Banner;
  Lines Rules;
};

TEST(RuleLinesText, LinesEndsAndCodePages) {
  const ParseCase cases[] = {
      {"lf", "Help 1234\nOne\nTwo\n", "Help 1234", {"One", "Two"}},
      {"crlf, last line without end", "Help\r\nOne\r\nTwo", "Help", {"One", "Two"}},
      {"empty lines are rule lines", "Help\n\nOne\n\n", "Help", {"", "One", ""}},
      {"mixed ends, lone cr", "Help\rOne\r\n\rTwo\nThree\r", "Help", {"One", "", "Two", "Three"}},
      {"cr lf split is one end", "Help\r\n\r\nOne", "Help", {"", "One"}},
      {"empty file", "", "", {}},
      {"only a banner", "Help", "Help", {}},
      {"only a banner with end", "Help\n", "Help", {}},
      {"byte order mark dropped", "\xEF\xBB\xBFHelp\nOne", "Help", {"One"}},
      {"utf-8 kept", "H\xC3\xA9lp\n\xE2\x82\xAC 5", "H\xC3\xA9lp", {"\xE2\x82\xAC 5"}},
      {"not utf-8: windows-1252, per line", "K\xF6ln\n\x80 5\n\xC3\xA9t\xE9",
       "K\xC3\xB6ln", {"\xE2\x82\xAC 5", "\xC3\x83\xC2\xA9t\xC3\xA9"}},
      {"nul inside a line", std::string("Help\nA\0B\n", 9), "Help", {std::string("A\0B", 3)}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRuleLines rules = ParseRuleLines(c.Bytes);
    EXPECT_TRUE(rules.FileRead);
    EXPECT_EQ(rules.BannerText, c.Banner);
    EXPECT_EQ(rules.Lines, c.Rules);
  }
}

TEST(RuleLinesText, EveryByteGivesValidTextWithoutLineEnds) {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) bytes += char(b);
  }
  const TRuleLines rules = ParseRuleLines(bytes);
  EXPECT_TRUE(IsValidUtf8(rules.BannerText));
  // Each round holds one LF and one lone CR, so three rounds make a banner and six lines.
  EXPECT_EQ(rules.Lines.size(), 6u);
  for (const std::string& line : rules.Lines) {
    EXPECT_TRUE(IsValidUtf8(line));
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  }
}

TEST_F(RuleLinesFile, ReadsTheFile) {
  Write("Helpdesk: call 1234\r\nKeep the floor clean\r\nWear boots\r\n");
  const TRuleLines rules = ReadRuleLinesFile(Path);
  EXPECT_TRUE(rules.FileRead);
  EXPECT_EQ(rules.BannerText, "Helpdesk: call 1234");
  EXPECT_EQ(rules.Lines, (Lines{"Keep the floor clean", "Wear boots"}));
}

TEST_F(RuleLinesFile, WhatCannotBeReadGivesTheFallBackTexts) {
  // Each is named Living.txt, or stands where the file is looked for; none may block.
  struct Case {
    const char* Name;
    std::string Path;
  };
  ASSERT_TRUE(std::filesystem::create_directory(Folder + "/dir"));
  std::ofstream(Folder + "/plain") << "x\n";
  const Case cases[] = {
      {"missing", Folder + "/none/Living.txt"},
      {"a directory", Folder + "/dir"},
      {"a path through a file", Folder + "/plain/Living.txt"},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectFallBack(ReadRuleLinesFile(c.Path));
  }
}

TEST_F(RuleLinesFile, LargeFilesWithinTheCapsAreReadWhole) {
  std::string many = "Help\n";
  for (int i = 0; i < 100000; ++i) many += "Rule " + std::to_string(i) + "\n";
  Write(many);
  TRuleLines rules = ReadRuleLinesFile(Path);
  EXPECT_TRUE(rules.FileRead);
  ASSERT_EQ(rules.Lines.size(), 100000u);
  EXPECT_EQ(rules.Lines.back(), "Rule 99999");

  const std::string longLine(1 << 20, 'x');
  Write("Help\n" + longLine + "\nAfter");
  rules = ReadRuleLinesFile(Path);
  EXPECT_TRUE(rules.FileRead);
  EXPECT_EQ(rules.Lines, (Lines{longLine, "After"}));
}

TEST_F(RuleLinesFile, OverACapTheLinesReadAreKeptAndTheFallBackFollows) {
  // Over the byte cap: the line cut short by the cap is dropped.
  std::string big = "Help\nFirst\n" + std::string(kRuleLinesMaxBytes, 'y') + "\nLast\n";
  Write(big);
  ExpectFallBack(ReadRuleLinesFile(Path), {"First"});

  // Over the line cap: empty lines cost the most memory per byte.
  Write(std::string(kRuleLinesMaxLines + 5, '\n'));
  const TRuleLines rules = ReadRuleLinesFile(Path);
  EXPECT_FALSE(rules.FileRead);
  ASSERT_EQ(rules.Lines.size(), kRuleLinesMaxLines + 2);
  EXPECT_EQ(rules.Lines[kRuleLinesMaxLines - 1], "");
  EXPECT_EQ(rules.Lines[kRuleLinesMaxLines], kFallBackLines[0]);

  // Exactly at the line cap is still a file.
  Write("Help\n" + std::string(kRuleLinesMaxLines, '\n'));
  EXPECT_TRUE(ReadRuleLinesFile(Path).FileRead);
}

// A stand-in font: ASCII 10 pixels, any other character 25, counted by lead bytes.
// Every UTF-8 character starts a cluster here, as in plain Latin text.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if ((uint8_t(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

int32_t MeasureCharacters(const std::string& text) {
  int32_t width = 0;
  for (unsigned char c : text) {
    if (c < 0x80) width += 10;
    else if (c >= 0xC0) width += 25;
  }
  return width;
}

TEST(RuleLinesWidthCut, CutsBetweenWholeCharactersToTheWidestStartThatFits) {
  struct Case {
    const char* Name;
    std::string Text;
    int32_t MaxWidth;
    std::string Expected;
  };
  const std::string euro = "\xE2\x82\xAC";
  const std::string clef = "\xF0\x9D\x84\x9E";
  const Case cases[] = {
      {"fits whole", "abc", 30, "abc"},
      {"one pixel short", "abc", 29, "ab"},
      {"exact at a multibyte end", "a" + euro + "b", 35, "a" + euro},
      {"never inside a character", "a" + euro + "b", 34, "a"},
      {"four-byte characters", clef + clef + clef, 74, clef + clef},
      {"nothing fits", euro + "a", 24, ""},
      {"negative width", "abc", -1, ""},
      {"empty text", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CutTextToWidth(c.Text, c.MaxWidth, MeasureCharacters, CharacterStarts(c.Text)), c.Expected);
  }
}

TEST(RuleLinesWidthCut, CutsOnlyWhereAGlyphClusterStarts) {
  const std::string text = "abe\xCC\x81" "c";  // e and its combining accent: one cluster
  const std::vector<size_t> clusters = {0, 1, 2, 5};
  EXPECT_EQ(CutTextToWidth(text, 54, MeasureCharacters, clusters), "ab") << "not the e without its accent";
  EXPECT_EQ(CutTextToWidth(text, 55, MeasureCharacters, clusters), "abe\xCC\x81");
}

TEST(RuleLinesWidthCut, AMegabyteLineIsCutToTheFrameLimitWithFewMeasures) {
  std::string text;
  while (text.size() < (1u << 20)) text += "\xC3\xA9xy";
  int calls = 0;
  const std::string cut = CutTextToWidth(
      text, kMaxFrameWidth,
      [&](const std::string& t) {
        ++calls;
        return MeasureCharacters(t);
      },
      CharacterStarts(text));
  EXPECT_LE(MeasureCharacters(cut), kMaxFrameWidth);
  EXPECT_GT(MeasureCharacters(text.substr(0, cut.size() + 2)), kMaxFrameWidth);
  EXPECT_TRUE(IsValidUtf8(cut));
  EXPECT_LE(calls, 25);
}

}  // namespace
