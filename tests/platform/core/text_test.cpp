/*
 * Tests the text codec: converting Windows-1252 to UTF-8, choosing per line between keeping valid
 * UTF-8 and converting from Windows-1252, and splitting text into lines. ReadTextLines ties these
 * together. It drops a leading byte order mark, splits at CR LF, LF and lone CR, and decodes each
 * line on its own, so even arbitrary bytes come out as valid UTF-8 lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TextCodec.h"

namespace {

using namespace std::string_literals;

TEST(TextCodec, ConvertsWindows1252) {
  EXPECT_EQ(Windows1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");              // euro sign
  EXPECT_EQ(Windows1252ToUtf8("\x9F"), "\xC5\xB8");                  // Y with diaeresis
  // The five bytes Windows-1252 leaves unassigned map to the C1 control code points of the same
  // value, two UTF-8 bytes each.
  EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  EXPECT_EQ(Windows1252ToUtf8("\xA0\xFF"), "\xC2\xA0\xC3\xBF");
  EXPECT_EQ(Windows1252ToUtf8("a\0b"s), "a\0b"s);

  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += char(b);
  std::string converted = Windows1252ToUtf8(everyByte);
  EXPECT_TRUE(IsValidUtf8(converted));
  // The ASCII half comes through unchanged, and only bytes from 128 up grow.
  EXPECT_EQ(converted.substr(0, 128), everyByte.substr(0, 128));
}

TEST(TextCodec, DecodesEachLineByWhatItHolds) {
  EXPECT_EQ(DecodeTextLine("Tolvan \xC3\xA4r h\xC3\xA4r"), "Tolvan \xC3\xA4r h\xC3\xA4r");
  // A line that is not valid UTF-8 is read as Windows-1252, so 0xE4 becomes the two-byte ä.
  EXPECT_EQ(DecodeTextLine("Tolvan \xE4r h\xE4r"), "Tolvan \xC3\xA4r h\xC3\xA4r");
  // The two encodings may be mixed line by line in one file.
  EXPECT_EQ(ReadTextLines("\xC3\xA4\r\n\xE4\r\n"), (std::vector<std::string>{"\xC3\xA4", "\xC3\xA4"}));
}

struct TSplitCase {
  std::string Text;
  std::vector<std::string> Lines;
};

TEST(TextCodec, SplitsLinesAtCrLfLfAndLoneCr) {
  // A final line ending adds no empty line, but a text that is only "\n" is one empty line. CR
  // followed by CR LF, and LF followed by CR, each count as two endings.
  const TSplitCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\n", {"one"}},
      {"one\r", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo", {"one", "two"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\0b\nc"s, {"a\0b"s, "c"}},
  };
  for (const TSplitCase& c : cases) {
    std::vector<std::string_view> views = SplitTextLines(c.Text);
    std::vector<std::string> lines(views.begin(), views.end());
    EXPECT_EQ(lines, c.Lines) << testing::PrintToString(c.Text);
  }
}

TEST(TextCodec, DropsALeadingByteOrderMarkOnly) {
  EXPECT_EQ(ReadTextLines("\xEF\xBB\xBFTitle\nx"), (std::vector<std::string>{"Title", "x"}));
  // Only the very start of the text is checked for the mark, so a mark further on stays part of
  // its line.
  EXPECT_EQ(ReadTextLines("a\n\xEF\xBB\xBF"), (std::vector<std::string>{"a", "\xEF\xBB\xBF"}));
  EXPECT_TRUE(ReadTextLines("\xEF\xBB\xBF").empty());
}

TEST(TextCodec, HandlesLargeAndBinaryInput) {
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "line " + std::to_string(i) + "\r\n";
  std::vector<std::string> lines = ReadTextLines(many);
  ASSERT_EQ(lines.size(), 100000u);
  EXPECT_EQ(lines.back(), "line 99999");

  std::string huge(1 << 20, '\xE9');  // one 1 MB line of Windows-1252
  lines = ReadTextLines(huge);
  ASSERT_EQ(lines.size(), 1u);
  // Each 0xE9 becomes two UTF-8 bytes, so the 1 MiB line doubles to 2 MiB.
  EXPECT_EQ(lines[0].size(), 2u << 20);

  std::string everyByte;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) everyByte += char(b);
  }
  lines = ReadTextLines(everyByte);
  // Each round holds LF (10) and a lone CR (13): the three pieces between are lines.
  EXPECT_EQ(lines.size(), 4u * 2 + 1);
  for (const std::string& line : lines) EXPECT_TRUE(IsValidUtf8(line));
}

}  // namespace
