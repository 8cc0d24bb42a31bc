// The one UTF-8 codec of the platform, which text files, forms, text boxes, key input and
// glyph layout all read through: every kind of bad input any of them meets, in one table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace {

using namespace std::string_literals;

// Each bad byte decodes to the code point of its own value and counts as a character of its own,
// so the starts list every byte of a broken sequence. A valid sequence after the bad bytes, as in
// the last case, still decodes as one character.
TEST(Utf8, DecodesEveryByteOfBadInputAsItself) {
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Valid;
    std::u32string Decoded;
    std::vector<size_t> Starts;
  };
  // Each row gives the bytes, whether they are valid, the expected code points and the byte offset
  // where each decoded character starts.
  const Case cases[] = {
      {"empty", "", true, U"", {}},
      {"one to four bytes", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true, U"a\u00E4\u20AC\U0001F600", {0, 1, 3, 6}},
      {"the highest code point", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF", {0}},
      {"the last before the surrogates", "\xED\x9F\xBF", true, U"\uD7FF", {0}},
      {"a NUL inside", "a\0b"s, true, U"a\0b"s, {0, 1, 2}},
      {"continuation without a lead", "\x80", false, U"\x80", {0}},
      {"cut short", "\xC3", false, U"\xC3", {0}},
      {"cut short at the end", "ab\xE2\x82", false, U"ab\xE2\x82", {0, 1, 2, 3}},
      {"overlong NUL", "\xC0\x80", false, U"\xC0\x80", {0, 1}},
      {"overlong two-byte", "\xC1\xBF", false, U"\xC1\xBF", {0, 1}},
      {"overlong three-byte", "\xE0\x80\x80", false, U"\xE0\x80\x80", {0, 1, 2}},
      {"overlong four-byte", "\xF0\x80\x80\x80", false, U"\xF0\x80\x80\x80", {0, 1, 2, 3}},
      {"surrogate", "\xED\xA0\x80", false, U"\xED\xA0\x80", {0, 1, 2}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, U"\xF4\x90\x80\x80", {0, 1, 2, 3}},
      {"lead byte never used", "\xF5\x80\x80\x80", false, U"\xF5\x80\x80\x80", {0, 1, 2, 3}},
      {"lead byte 0xFF", "\xFF", false, U"\xFF", {0}},
      {"second byte not a continuation", "\xC3\x28", false, U"\xC3\x28", {0, 1}},
      {"third byte not a continuation", "\xE2\x82\x28", false, U"\xE2\x82\x28", {0, 1, 2}},
      {"Windows-1252 between good text", "Caf\xE9 \xC3\xA4", false, U"Caf\xE9 \u00E4", {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid);
    // The stray 99 shows that DecodeUtf8 replaces the vector's contents rather than appending to
    // them.
    std::vector<size_t> starts{99};
    EXPECT_EQ(DecodeUtf8(c.Bytes, &starts), c.Decoded);
    EXPECT_EQ(starts, c.Starts);
    // Valid text survives the round trip byte for byte.
    if (c.Valid) {
      EXPECT_EQ(EncodeUtf8(c.Decoded), c.Bytes);
    }
  }
}

TEST(Utf8, EncodesWhatUtf8CanHoldAndReplacesTheRest) {
  // The rows sit where the encoding grows by a byte. Surrogates and values above U+10FFFF cannot
  // be encoded and become U+FFFD, EF BF BD.
  const std::pair<char32_t, std::string> cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate: U+FFFD
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const auto& [code, bytes] : cases) {
    // AppendUtf8 adds to the string, so the leading x must survive.
    std::string out = "x";
    AppendUtf8(out, code);
    EXPECT_EQ(out, "x" + bytes) << std::hex << uint32_t(code);
    // Whatever the code point, the output stays valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(out));
  }
}

}  // namespace
